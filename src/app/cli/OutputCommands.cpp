// zestra-cli commands for pictures, printing and mail.

#include "cli/OutputCommands.h"

#include "cli/CliSupport.h"

#include "browser/Messages.h"
#include "classify/ClassificationLists.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "editor/RecipeView.h"
#include "output/MailBody.h"
#include "output/MailSender.h"
#include "output/MailSettings.h"
#if ZESTRA_PAGES
#include "output/PictureStore.h"
#include "output/RecipePrinter.h"
#endif
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"

#include <QFile>
#if ZESTRA_PAGES
#include <QGuiApplication>
#endif
#include <QTextStream>

#include <map>

namespace cli {

// Runs the picture, print, mail-setup and mail commands. makeApplication chooses the kind of Qt
// application from the command word, and outputCommand returns the function to run for it.
// Picture, print and mail check their words first and then work on a Session inside guarded(),
// which turns a numbered error into a message and exit code 1. The Session shares settings, lists
// and one recipe connection among the steps of a command. mail-setup needs just the settings and
// uses neither.
const char* const kOutputUsage =
    "  picture attach ID FILE | detach ID | export ID FILE   [--db PATH]\n"
    "  print ID... --pdf FILE [--copies N] [--db PATH]\n"
    "  mail-setup --server HOST --port N [--user NAME --password-stdin] --from ADDR "
    "[--html|--plain]\n"
    "  mail ID... --to ADDR [--subject TEXT] [--message TEXT] [--html|--plain] [--db PATH]\n";

namespace {

// The optional separates a word that is no number from the number 0: toLongLong returns 0 for
// "12a" as well, and only ok tells the two apart.
std::optional<qint64> recipeNumber(const QString& word)
{
    bool ok = false;
    const qint64 id = word.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The settings a command reads, the recipe database it works on and the lists
// that name categories and styles.
struct Session
{
    core::Settings settings;
    core::AppState app;
    classify::ClassificationLists lists;
    QString databasePath;
    // Empty until recipes() is first called, so a command that is refused early never opens the
    // recipe database.
    std::optional<store::Connection> database;

    // Reads the settings and lists but opens no database. The recipe password is kept in app
    // because recipes() needs it later.
    explicit Session(const Args& words)
    {
        app.installFolder = settings.value(core::keys::Install);
        app.handheldKind = core::handheldKindFromSetting(settings.value(core::keys::PDA));
        app.decimalSeparator = core::localeDecimalSeparator();
        app.display = core::loadDisplaySettings(settings);
        app.recipePassword = settings.value(core::keys::RecipePassword);
        // Without an install folder the lists stay empty, and recipes can still be loaded.
        if (!app.installFolder.isEmpty())
            lists.load(app.installFolder);
        databasePath = words.has("db") ? words.option("db")
                                       : settings.value(core::keys::DefaultDatabase);
    }

    // Opens the database on the first call and returns the same connection afterwards. The
    // reference points into this Session and must not outlive it. A file that opens but is not a
    // recipe database raises a DbError.
    store::Connection& recipes()
    {
        if (!database) {
            database.emplace(store::Connection::open(
                databasePath, store::passwordFor(databasePath, app.recipePassword)));
            if (!store::IsRecipeDatabase(*database))
                throw store::DbError(0, store::kInvalidDatabaseText);
        }
        return *database;
    }

    // Gives an empty optional when there is no such recipe, while a failure to open the database
    // arrives as an exception. Callers therefore need both the test and guarded().
    std::optional<editor::RecipeView> recipe(qint64 id)
    {
        return editor::loadRecipeView(recipes(), id, editor::ViewContext::from(app, lists));
    }

    // The pictures database of the install folder; nothing for MyRecipes,
    // whose recipes have no pictures.
    std::optional<store::Connection> pictures()
    {
        if (store::isMyRecipesPath(databasePath) || app.installFolder.isEmpty())
            return std::nullopt;
        // Each call opens a new connection, so the commands call this once and keep the result.
        return store::Connection::open(app.installPath(QStringLiteral("pictures.mdb")));
    }
};

// Runs a command, turning a database failure into its message.
int guarded(const std::function<int()>& command)
{
    try {
        return command();
    } catch (const core::NumberedError& error) {
        // Only numbered errors are caught here; other exceptions pass through to the caller.
        err() << "Error " << error.number() << ": " << error.description() << "\n";
        return 1;
    }
}

#if ZESTRA_PAGES
// Pictures and printing need Qt's image and page code, which a build without
// windows (ZESTRA_GUI=OFF) leaves out.
int runPicture(const QStringList& given)
{
    // The list names the switches that take no value; picture has none.
    const Args words = parseArgs(given, {});
    const QString action = words.positional.value(0);
    const auto id = recipeNumber(words.positional.value(1));
    const QString file = words.positional.value(2);
    // detach works without a file, while attach and export need one. An unknown or missing action
    // fails the list test, so the code below can treat whatever is neither attach nor detach as
    // export.
    if (!id || (action != QLatin1String("detach") && file.isEmpty()) ||
        !QStringList{QStringLiteral("attach"), QStringLiteral("detach"), QStringLiteral("export")}
             .contains(action)) {
        err() << "usage: picture attach ID FILE | detach ID | export ID FILE [--db PATH]\n";
        return 2;
    }
    return guarded([&] {
        // Created inside guarded() so that errors from opening either database are reported as
        // messages.
        Session session(words);
        // The recipe is loaded first because its pictureKey, not its number, identifies the
        // picture.
        const auto recipe = session.recipe(*id);
        if (!recipe) {
            err() << browser::text::kRecipeNotFound << "\n";
            return 1;
        }
        std::optional<store::Connection> pictures = session.pictures();
        if (!pictures) {
            err() << output::picturetext::NoPicturesInMyRecipes << "\n";
            return 1;
        }
        // Works on the connection held in pictures, which is declared first and so outlives it.
        output::PictureRecords records(*pictures);
        if (action == QLatin1String("attach")) {
            const output::AttachResult result =
                output::attachPicture(records, recipe->pictureKey, file);
            if (result.outcome != output::AttachOutcome::Attached) {
                err() << result.message << "\n";
                return 1;
            }
            out() << "attached " << result.bytes << " bytes as " << recipe->pictureKey << "\n";
            return 0;
        }
        if (action == QLatin1String("detach")) {
            const bool removed = output::detachPicture(records, recipe->pictureKey);
            // Having no picture to remove is not an error: the exit code is 0 in both cases.
            out() << (removed ? "picture removed\n" : "no picture\n");
            return 0;
        }
        // The records must be opened on the key before count() can tell whether this recipe has a
        // picture.
        records.open(recipe->pictureKey);
        if (records.count() == 0) {
            err() << "Recipe " << *id << " has no picture.\n";
            return 1;
        }
        const qint64 written = output::WriteBLOB(file, records, output::kPhotoField);
        // A positive result is the number of bytes written. Zero or less means failure and carries
        // the error number with its sign reversed, so -53 is shown as error 53.
        if (written <= 0) {
            err() << "The picture could not be written to " << file << " (error " << -written
                  << ").\n";
            return 1;
        }
        out() << "wrote " << written << " bytes to " << file << "\n";
        return 0;
    });
}

// Collects the pages of all the recipes before the PDF is begun, so an unknown number ends the
// command without output being written.
int runPrint(const QStringList& given)
{
    const Args words = parseArgs(given, {});
    const QString pdf = words.option("pdf");
    bool ok = true;
    // ok stays true when --copies is absent, and one copy is then printed.
    const int copies = words.has("copies") ? words.option("copies").toInt(&ok) : 1;
    if (pdf.isEmpty() || words.positional.isEmpty() || !ok || copies < 1 || copies > 99) {
        err() << "usage: print ID... --pdf FILE [--copies N (1 to 99)] [--db PATH]\n";
        return 2;
    }
    return guarded([&] {
        Session session(words);
        // Opened once for all the recipes. It is empty for a MyRecipes database or without an
        // install folder, and the recipes are then printed without pictures.
        std::optional<store::Connection> pictures = session.pictures();
        QList<editor::PrintedRecipe> printed;
        for (const QString& word : words.positional) {
            const auto id = recipeNumber(word);
            auto recipe = id ? session.recipe(*id) : std::nullopt;
            if (!recipe) {
                err() << browser::text::kRecipeNotFound << ": " << word << "\n";
                return 1;
            }
            // Copies the recipe instead of moving it, since its pictureKey is still read below.
            editor::PrintedRecipe page{*recipe, std::nullopt};
            if (pictures)
                page.picture = output::loadPictureOf(*pictures, recipe->pictureKey,
                                                     output::kPrintedPictureSize);
            printed << std::move(page);
        }
        if (!output::printRecipesToPdf(pdf, printed, copies)) {
            err() << "The PDF file " << pdf << " could not be written.\n";
            return 1;
        }
        out() << "printed " << printed.size() << " recipes, " << copies << " copies each, to "
              << pdf << "\n";
        return 0;
    });
}

#else
// Takes the place of both commands in a build without page code, so their names stay known and
// explain themselves.
int withoutPages(const QStringList&)
{
    err() << "picture and print need a build with windows (ZESTRA_GUI=ON)\n";
    return 1;
}
#endif

// Validates the options, saves the mail settings and then, if asked, the HTML preference. It runs
// outside guarded() and opens no database.
int runMailSetup(const QStringList& given)
{
    // These three switches take no value, so they have to be listed for the parser.
    const Args words = parseArgs(
        given, {QStringLiteral("password-stdin"), QStringLiteral("html"), QStringLiteral("plain")});
    bool ok = true;
    const int port = words.has("port") ? words.option("port").toInt(&ok) : output::kDefaultSmtpPort;
    // An unreadable port clears ok, and a readable one must still lie between 1 and 65535.
    if (words.option("server").isEmpty() || words.option("from").isEmpty() || !ok || port < 1 ||
        port > 65535 || (words.has("html") && words.has("plain"))) {
        err() << "usage: mail-setup --server HOST --port N [--user NAME --password-stdin] "
                 "--from ADDR [--html|--plain]\n";
        return 2;
    }
    output::MailSettings mail;
    mail.server = words.option("server");
    mail.port = port;
    mail.mailFrom = words.option("from");
    mail.username = words.option("user");
    if (words.has("password-stdin")) {
        QFile input;
        // If standard input cannot be opened, the password stays empty. Otherwise the first line
        // is taken without its line ending, whether that is "\n" or "\r\n".
        if (input.open(stdin, QIODevice::ReadOnly))
            mail.password = QString::fromUtf8(input.readLine()).remove(QLatin1Char('\n'))
                                .remove(QLatin1Char('\r'));
    }
    core::Settings settings;
    if (const auto failure = output::saveMailSettings(settings, mail)) {
        err() << *failure << "\n";
        return 1;
    }
    // Written only after the mail settings were saved, and only when a switch was given; otherwise
    // the stored preference stays.
    if (words.has("html") || words.has("plain"))
        settings.setValue(core::keys::HTMLMail, words.has("html") ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    out() << "mail settings saved" << (mail.password.isEmpty() ? "" : " (password sealed)")
          << "\n";
    return 0;
}

// Checks the settings and recipient, builds the whole body and only then connects, so a recipe
// that cannot be found prevents the mail from being sent.
int runMail(const QStringList& given)
{
    const Args words = parseArgs(given, {QStringLiteral("html"), QStringLiteral("plain")});
    if (words.positional.isEmpty() || (words.has("html") && words.has("plain"))) {
        err() << "usage: mail ID... --to ADDR [--subject TEXT] [--message TEXT] [--html|--plain] "
                 "[--db PATH]\n";
        return 2;
    }
    return guarded([&] {
        Session session(words);
        QString failure;
        const output::MailSettings settings = output::loadMailSettings(session.settings, &failure);
        // Reported without stopping; the refusal test below decides whether the loaded settings
        // are enough.
        if (!failure.isEmpty())
            err() << failure << "\n";
        const QString sendTo = words.option("to");
        // Stands before the first session.recipe() call, so a refused mail does not open the
        // recipe database.
        if (const auto refusal = output::sendRefusal(settings, sendTo)) {
            err() << *refusal << "\n";
            return 1;
        }
        // A switch decides first; without one, HTML is used only when the display setting is 1.
        const bool html = words.has("html")    ? true
                          : words.has("plain") ? false
                                               : session.app.display.htmlMail == 1;
        output::MailBodyBuilder builder;
        // Must be told before the first add() whether more than one recipe follows.
        builder.setBatchFlag(words.positional.size() > 1 ? 1 : 0);
        for (const QString& word : words.positional) {
            const auto id = recipeNumber(word);
            const auto recipe = id ? session.recipe(*id) : std::nullopt;
            if (!recipe) {
                err() << browser::text::kRecipeNotFound << ": " << word << "\n";
                return 1;
            }
            builder.add(*recipe, html);
        }
        const output::MailMessage message{sendTo, words.option("subject"), words.option("message"),
                                          builder.body(), html};
        err() << output::mailtext::Connecting << "\n";
        const output::SendResult result =
            output::sendMail(settings, message, [](const QString& line) {
                err() << line << "\n";
                // Flushed line by line so that progress is visible during the sending.
                err().flush();
            });
        if (!result.sent) {
            err() << "Error " << result.error << ": " << result.description << "\n";
            return 1;
        }
        out() << output::mailtext::Sent << "\n";
        return 0;
    });
}

} // namespace

// Qt keeps the reference to argc, so argc and argv must stay valid for as long as the returned
// application exists.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
#if ZESTRA_PAGES
    // Only print gets a QGuiApplication, which needs a display platform; the other commands run
    // with a QCoreApplication.
    if (argc > 1 && QByteArray(argv[1]) == "print") {
        // Chooses the offscreen platform when neither a platform nor a display is named in the
        // environment, and leaves an existing choice alone. This has to happen before the
        // application is constructed, because the platform is picked there.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Returns an empty OutputCommand for an unknown word, so the caller must test the result before
// calling it.
OutputCommand outputCommand(const QString& command)
{
    // Built on the first call and kept for later ones. Both branches list the same names, so a
    // lookup succeeds for the same words in either kind of build.
    static const std::map<QString, OutputCommand> commands = {
#if ZESTRA_PAGES
        {QStringLiteral("picture"), runPicture},
        {QStringLiteral("print"), runPrint},
#else
        {QStringLiteral("picture"), withoutPages},
        {QStringLiteral("print"), withoutPages},
#endif
        {QStringLiteral("mail-setup"), runMailSetup},
        {QStringLiteral("mail"), runMail},
    };
    const auto found = commands.find(command);
    return found == commands.end() ? OutputCommand() : found->second;
}

} // namespace cli
