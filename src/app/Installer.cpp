/*
 * Sets up the program's install folder: copies the data files, builds the databases and records
 * the folder in the settings. Each step first looks for its target file and leaves an existing one
 * alone, so a repeated run only fills gaps. The order matters: the text lists are copied first
 * because the recipe databases are made from the lists in that folder, and the settings come last,
 * so an exception leaves them unchanged. Database failures are thrown as store::DbError, while
 * what was done is gathered as lines of text for the caller.
 */
#include "Installer.h"

#include "classify/ClassificationLists.h"
#include "core/ProgramFiles.h"
#include "core/Settings.h"
#include "editor/RecipeCompress.h"
#include "handheld/PalmSetup.h"
#include "handheld/PocketTransfer.h"
#include "handheld/ShoppingList.h"
#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/CurrentDatabase.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "tools/ConversionTables.h"
#include "units/IngredientText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace app {

namespace {

// Files of data/ that the installer copies when they are missing.
const QStringList kCopied = {
    QStringLiteral("category.txt"), QStringLiteral("style.txt"),  QStringLiteral("units.txt"),
    QStringLiteral("kzq.ini"),      QStringLiteral("companion.html"),
};

// Gives the text stored under the PDA key. Standalone leaves the switch and shares the final
// return, and having no default case lets compilers warn when a new kind is not handled.
QString pdaSetting(core::HandheldKind kind)
{
    switch (kind) {
    case core::HandheldKind::Palm:
        return QStringLiteral("1");
    case core::HandheldKind::PocketPC:
        return QStringLiteral("2");
    case core::HandheldKind::Standalone:
        break;
    }
    return QStringLiteral("3");
}

} // namespace

QString defaultInstallFolder()
{
    // Only works out the path, on Linux usually below ~/.local/share; install() creates the
    // folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/saporia-zestra");
}

// Sets neither the install folder nor the handheld kind. install() then uses the default folder
// and takes the kind from the settings.
InstallOptions programInstallOptions()
{
    InstallOptions options;
    options.dataFolder = core::programDataFolder();
    options.programFolder = core::programComponentsFolder();
    options.nutritionBuilder = core::nutritionBuilderProgram();
    return options;
}

// Adds the recipes of a JSON array to an existing database and returns the number of array
// entries. An unreadable file throws, while text that is not a JSON array counts as an empty one
// and gives 0.
int addSampleRecipes(const QString& databasePath, const QString& recipePassword,
                     const QString& samplesJson, const classify::ClassificationLists& lists)
{
    QFile file(samplesJson);
    if (!file.open(QIODevice::ReadOnly))
        throw store::DbError(store::dberr::MissingFile,
                             QStringLiteral("Could not read '%1'.").arg(samplesJson));
    const QJsonArray recipes = QJsonDocument::fromJson(file.readAll()).array();

    store::Connection db =
        store::Connection::open(databasePath, store::passwordFor(databasePath, recipePassword));
    const editor::SaveContext context{lists, units::NotationSettings{},
                                      core::HandheldKind::Standalone, false};
    // All samples go in under one transaction. An exception from any of them skips the commit
    // below.
    store::Transaction transaction(db);
    for (const QJsonValue& value : recipes) {
        const QJsonObject r = value.toObject();
        editor::RecipeDraft draft;
        // A missing or non-numeric field reads as 0 and becomes the text "0"; missing strings
        // become empty.
        draft.recipeId = QString::number(r[QStringLiteral("id")].toInt());
        draft.title = r[QStringLiteral("title")].toString();
        draft.categoryName = r[QStringLiteral("category")].toString();
        draft.styleName = r[QStringLiteral("style")].toString();
        draft.servingsText = QString::number(r[QStringLiteral("servings")].toInt());
        draft.prepTime = r[QStringLiteral("prep")].toString();
        draft.ovenText = QString::number(r[QStringLiteral("oven")].toInt());
        draft.directions = r[QStringLiteral("directions")].toString();
        // The stored ingredient text is split into grid rows with the same notation settings that
        // the save context carries.
        draft.ingredients = units::LoadIngredientGrid(r[QStringLiteral("ingredients")].toString(),
                                                      context.notation);
        // Made anew for each recipe, so nothing carries over from the one before.
        editor::RecipeCompress compress(context);
        editor::addNewRecipe(db, compress, draft, editor::RecordKind::Typed);
    }
    transaction.commit();
    return int(recipes.size());
}

QStringList install(const InstallOptions& options, core::Settings& settings)
{
    QStringList done;
    const QString folder =
        options.installFolder.isEmpty() ? defaultInstallFolder() : options.installFolder;
    // mkpath() also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw store::DbError(store::dberr::MissingFile,
                             QStringLiteral("Could not create the folder '%1'.").arg(folder));
    const QDir target(folder);
    const QDir data(options.dataFolder);

    for (const QString& name : kCopied) {
        // A file the user already has is never overwritten, and one that the data folder lacks is
        // passed over.
        if (target.exists(name) || !data.exists(name))
            continue;
        if (QFile::copy(data.filePath(name), target.filePath(name)))
            done << QStringLiteral("copied ") + name;
    }

    const QString recipePassword = settings.value(core::keys::RecipePassword);
    // An explicit option wins over the stored setting, and without either the kind is Standalone.
    const core::HandheldKind kind =
        options.kind ? *options.kind
        : settings.contains(core::keys::PDA)
            ? core::handheldKindFromSetting(settings.value(core::keys::PDA))
            : core::HandheldKind::Standalone;
    const QString recipes = target.filePath(QStringLiteral("Recipes.mdb"));
    if (!QFileInfo::exists(recipes)) {
        // The samples are filed under the categories and styles of the installed lists.
        classify::ClassificationLists lists;
        // Reads the lists from the install folder, not the data folder, so lists the user has
        // changed are respected. This is why the copying comes first.
        lists.load(folder);
        // The temporary name lies in the same folder, so putting the file in place is a plain
        // rename within one file system.
        const QString staging = recipes + QStringLiteral(".new");
        // Clears what an interrupted earlier run may have left under this name.
        QFile::remove(staging);
        try {
            // Built beside and renamed into place, so a failure leaves no half database.
            if (const auto failure = store::createRecipeDatabase(
                    staging, core::HandheldKind::Standalone, recipePassword))
                throw store::DbError(0, *failure);
            const int count =
                addSampleRecipes(staging, recipePassword,
                                 data.filePath(QStringLiteral("samples/recipes.json")), lists);
            // QFile::rename() does not replace an existing file, so a Recipes.mdb that has
            // appeared meanwhile is kept and the step fails.
            if (!QFile::rename(staging, recipes))
                throw store::DbError(0, QStringLiteral("Recipes.mdb could not be put in place."));
            done << QStringLiteral("created Recipes.mdb with %1 sample recipes").arg(count);
        } catch (...) {
            // The staging file is removed for every kind of exception, and the original one goes
            // on to the caller.
            QFile::remove(staging);
            throw;
        }
    }

    const QString pictures = target.filePath(QStringLiteral("pictures.mdb"));
    // Unlike the recipe databases, this one is created and opened without a password.
    if (!QFileInfo::exists(pictures)) {
        store::createDatabaseFile(pictures);
        store::Connection made = store::Connection::open(pictures);
        store::Catalog(made).createTable(store::photosTableDef());
        done << QStringLiteral("created pictures.mdb");
    }

    const QString myRecipes = target.filePath(QStringLiteral("MyRecipes.mdb"));
    if (!QFileInfo::exists(myRecipes)) {
        // With the handheld's lookup tables filled from the installed lists, as
        // the program makes a MyRecipes.
        if (const auto failure =
                store::createRecipeDatabase(myRecipes, kind, recipePassword, folder))
            throw store::DbError(0, *failure);
        done << QStringLiteral("created MyRecipes.mdb");
    }

    const QString shopping = target.filePath(handheld::kShoppingFile);
    if (!QFileInfo::exists(shopping)) {
        handheld::ShoppingDatabase::create(shopping, recipePassword,
                                           data.filePath(QStringLiteral("shopping.txt")));
        done << QStringLiteral("created ") + handheld::kShoppingFile;
    }

    const QString conversion = target.filePath(tools::kConversionFile);
    // The conditions are tested in order, so the build runs only when the database is missing and
    // its source is there. A failed build adds no line to the report and does not stop the
    // installation.
    if (!QFileInfo::exists(conversion) && data.exists(tools::kConversionSource) &&
        tools::buildConversionDatabase(data.filePath(tools::kConversionSource), conversion))
        done << QStringLiteral("created ") + tools::kConversionFile;

    // The components the program loads from the install folder and the conduit
    // programs it runs from there.
    if (!options.programFolder.isEmpty()) {
        const QDir programs(options.programFolder);
        for (const QString& name :
             {handheld::kConversionLibrary, handheld::kUserLibrary, handheld::kInstallLibrary,
              handheld::kConduitRegister, handheld::kConduitRemove}) {
            if (target.exists(name) || !programs.exists(name))
                continue;
            if (QFile::copy(programs.filePath(name), target.filePath(name)))
                done << QStringLiteral("copied ") + name;
        }
    }

    const QString nutrition = target.filePath(QStringLiteral("nutrition.mdb"));
    const QString abbrev = data.filePath(QStringLiteral("nutrition/ABBREV.txt"));
    // Skipped quietly when no builder program was given or its source table is absent.
    if (!QFileInfo::exists(nutrition) && !options.nutritionBuilder.isEmpty() &&
        QFileInfo::exists(abbrev)) {
        // The password goes on standard input, out of the process list.
        QProcess builder;
        // The builder's output and error text appear directly on the installer's own channels.
        builder.setProcessChannelMode(QProcess::ForwardedChannels);
        builder.start(options.nutritionBuilder, {abbrev, nutrition});
        // The newline ends the password line, and closing the channel afterwards lets the builder
        // see the end of its input.
        builder.write(settings.value(core::keys::NutritionPassword).toUtf8() + '\n');
        builder.closeWriteChannel();
        // Waits without a time limit. A builder that cannot be started or that crashes counts as
        // code -1.
        const bool ran = builder.waitForFinished(-1) && builder.exitStatus() == QProcess::NormalExit;
        const int code = ran ? builder.exitCode() : -1;
        // A failure here is reported in the list instead of thrown, so the settings below are
        // still written.
        if (code == 0)
            done << QStringLiteral("created nutrition.mdb");
        else
            done << QStringLiteral("could not create nutrition.mdb (exit code %1)").arg(code);
    }

    // Stored as an absolute path with a closing slash: a folder given as "zestra" from /home/me
    // becomes "/home/me/zestra/".
    settings.setValue(core::keys::Install, QDir(folder).absolutePath() + QLatin1Char('/'));
    // Writes the kind when it was asked for or when none is stored yet; otherwise the existing
    // choice stays as it is.
    if (options.kind || !settings.contains(core::keys::PDA))
        settings.setValue(core::keys::PDA, pdaSetting(kind));
    // Writes the settings out now, before the report quotes the stored folder.
    settings.sync();
    done << QStringLiteral("Install = ") + settings.value(core::keys::Install);
    return done;
}

} // namespace app
