#include "store/CurrentDatabase.h"

#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/ListFile.h"
#include "core/Settings.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/detail/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

namespace store {

namespace {

namespace text {
const QString kMainName = QStringLiteral("Recipes.mdb");
} // namespace text

// The files besides Recipes.mdb that the program keeps in its install folder;
// no new database may take their place there.
const QStringList kProgramFiles = {QStringLiteral("pictures.mdb"), QStringLiteral("nutrition.mdb"),
                                   QStringLiteral("conversion.mdb"), QStringLiteral("SHINGRED.MDB"),
                                   QStringLiteral("MyRecipes.mdb")};

// Files that are never a recipe database, so never the default one.
const QStringList kNotDefault = {QStringLiteral("pictures.mdb"), QStringLiteral("myrecipes.mdb"),
                                 QStringLiteral("nutrition.mdb"), QStringLiteral("conversion.mdb")};

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// Two spellings of one file: the same absolute path, letter case ignored.
bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString left = QDir::cleanPath(QFileInfo(a).absoluteFilePath());
    const QString right = QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    if (left.compare(right, Qt::CaseInsensitive) == 0)
        return true;
    const QString realLeft = QFileInfo(a).canonicalFilePath();
    return !realLeft.isEmpty() && realLeft == QFileInfo(b).canonicalFilePath();
}

QString couldNotCreate(const QString& path, const QString& reason)
{
    return QStringLiteral("The recipe database ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" could not be created.") + QLatin1Char('\n') + reason;
}

} // namespace

QString captionWith(const QString& name)
{
    return core::kProgramName + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString fileNamePart(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString forceMdbExtension(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QString name = fileNamePart(path);
    if (name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return path;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + QStringLiteral(".mdb");
    return path.left(path.size() - name.size() + dot) + QStringLiteral(".mdb");
}

bool isReservedDatabaseName(const QString& path, const QString& installFolder)
{
    const QString name = fileNamePart(path);
    if (name.compare(text::kMainName, Qt::CaseInsensitive) == 0)
        return true;
    return !installFolder.isEmpty() && kProgramFiles.contains(name, Qt::CaseInsensitive) &&
           samePath(QFileInfo(path).absolutePath(), installFolder);
}

QString reservedNameText(const QString& path)
{
    return fileNamePart(path).compare(text::kMainName, Qt::CaseInsensitive) == 0
               ? kReservedNameText
               : kProgramFileNameText;
}

TableDef lookupTableDef(const QString& name)
{
    TableDef table;
    table.name = name;
    table.columns = {ColumnDef{QStringLiteral("item"), ColumnType::Text, 60, false},
                     ColumnDef{QStringLiteral("itemid"), ColumnType::Int16, 0, false}};
    table.indexes = {
        IndexDef{QStringLiteral("idxitem"), {QStringLiteral("item")}, true, true, true}};
    return table;
}

void createLookupTable(Connection& connection, const QString& name)
{
    TableDef table = lookupTableDef(name);
    const std::vector<IndexDef> indexes = std::move(table.indexes);
    table.indexes.clear();
    try {
        Catalog(connection).createTable(table);
        for (const IndexDef& index : indexes)
            Catalog(connection).addIndex(name, index);
    } catch (const std::exception&) {
    }
}

void fillLookupTable(Connection& connection, const QString& table, const QString& listFile)
{
    Transaction transaction(connection);
    for (const core::ListEntry& entry : core::readListFile(listFile)) {
        try {
            connection.execute(QStringLiteral("INSERT INTO %1 (item, itemid) VALUES (?, ?)")
                                   .arg(detail::quoteIdentifier(table)),
                               {entry.name, entry.itemNumber});
        } catch (const std::exception&) {
            // A name the table cannot take (twice in the file) is left out.
        }
    }
    transaction.commit();
}

std::optional<QString> createRecipeDatabase(const QString& path, core::HandheldKind kind,
                                            const QString& recipePassword,
                                            const QString& listFolder)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return QStringLiteral("The folder ") + QDir::toNativeSeparators(folder) +
               QStringLiteral(" does not exist. Nothing created.");
    if (!folderInfo.isWritable())
        return QStringLiteral("The folder ") + QDir::toNativeSeparators(folder) +
               QStringLiteral(" cannot be written to. Nothing created.");
    if (target.isDir())
        return couldNotCreate(path, QStringLiteral("A folder of that name exists."));

    // The new file is made complete under its own name in a scratch folder next
    // to its place and then moved there, so that a failure leaves neither a
    // part-made file nor a lost old one.
    QTemporaryDir scratch(folder + QStringLiteral("/.zestra-new-XXXXXX"));
    if (!scratch.isValid())
        return couldNotCreate(path, scratch.errorString());
    const QString staged = scratch.filePath(target.fileName());
    try {
        CreateDatabaseFile(staged, recipePassword);
    } catch (const std::exception& error) {
        return couldNotCreate(path, core::describeFailure(error));
    }
    if (isMyRecipesPath(path) && kind != core::HandheldKind::Standalone) {
        // The handheld's lookup tables: each table, then its index, then a row
        // per entry of the list file of the same name; like their later
        // rebuilds, every step goes on past a failure without a report.
        try {
            Connection connection = Connection::open(staged);
            for (const QString& name : {QStringLiteral("category"), QStringLiteral("style")}) {
                createLookupTable(connection, name);
                if (!listFolder.isEmpty())
                    fillLookupTable(connection, name,
                                    core::joinPath(listFolder, name + QStringLiteral(".txt")));
            }
        } catch (const std::exception&) {
        }
    }
    core::atLabel(createTableLabel(layoutFor(path, kind)),
                  [&] { CreateRecipeTable(staged, kind, recipePassword); });

    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), failure);
    if (failure)
        return couldNotCreate(path, QString::fromStdString(failure.message()));
    return std::nullopt;
}

CurrentDatabase::CurrentDatabase(const core::AppState& app) : m_app(app) {}

Connection& CurrentDatabase::connection()
{
    if (!m_connection)
        throw DbError(dberr::MissingFile, QStringLiteral("No recipe database is open."));
    return *m_connection;
}

bool CurrentDatabase::InMyRecipes() const
{
    return isMyRecipesPath(m_path);
}

void CurrentDatabase::close()
{
    m_connection.reset();
}

void CurrentDatabase::makeCurrent(Connection connection, const QString& path, QString caption)
{
    m_connection = std::move(connection);
    m_path = path;
    m_caption = std::move(caption);
}

void CurrentDatabase::openDefault(const QString& defaultDatabase)
{
    const QString path = forceMdbExtension(defaultDatabase);
    Connection connection = Connection::open(path, m_app.recipePassword);
    makeCurrent(std::move(connection), path, captionWith(fileNamePart(defaultDatabase)));
}

DbResult CurrentDatabase::OpenRecipeDatabase(const QString& path)
{
    if (path.endsWith(QLatin1String("SHINGRED.MDB"), Qt::CaseInsensitive))
        return {DbOutcome::Unchanged, DbRefusal::ShoppingList, {}};

    // A file the user chose that cannot be opened as a recipe database (another
    // program's file, a damaged one, one with another password) is refused like
    // a database without recipes; the current database stays open. Only the
    // default database at start-up ends the program when it cannot be opened.
    std::optional<Connection> opened;
    bool recipeTable = false;
    try {
        opened.emplace(Connection::open(path, passwordFor(path, m_app.recipePassword)));
        recipeTable = IsRecipeDatabase(*opened);
    } catch (const std::exception&) {
        recipeTable = false;
    }
    if (!recipeTable)
        return {DbOutcome::Unchanged, DbRefusal::InvalidDatabase, {}};

    // The caption names the file with its extension, as at start-up.
    makeCurrent(std::move(*opened), path, captionWith(fileNamePart(path)));
    return {DbOutcome::Done, DbRefusal::None, {}};
}

DbResult CurrentDatabase::createDatabase(const QString& chosen, const ReplaceQuestion& replace)
{
    const QString newPath = forceMdbExtension(chosen);
    // Checked on the path with its extension forced, so that a name like
    // Recipes.txt cannot replace the main database either.
    if (isReservedDatabaseName(newPath, m_app.installFolder))
        return {DbOutcome::Unchanged, DbRefusal::ReservedName, newPath};
    if (samePath(newPath, m_path))
        return {DbOutcome::Unchanged, DbRefusal::SameAsCurrent, {}};
    // The dialog asked before replacing the file it returned; a different file
    // that the forced extension lands on is asked about here.
    if (newPath != chosen && QFileInfo::exists(newPath) && !(replace && replace(fileNamePart(newPath))))
        return {DbOutcome::Unchanged, DbRefusal::None, {}};

    if (const std::optional<QString> failure = createRecipeDatabase(
            newPath, m_app.handheldKind, m_app.recipePassword, m_app.installFolder))
        return {DbOutcome::Unchanged, DbRefusal::CouldNotCreate, *failure};
    return OpenRecipeDatabase(newPath);
}

DbOutcome CurrentDatabase::setDefaultDatabase(const QString& chosen, core::Settings& settings)
{
    const QString name = fileNamePart(chosen);
    if (name.isEmpty() || kNotDefault.contains(name, Qt::CaseInsensitive))
        return DbOutcome::Unchanged;
    settings.setValue(core::keys::DefaultDatabase, chosen);
    return DbOutcome::Done;
}

QString CurrentDatabase::targetDatabase(const QString& chosen)
{
    if (chosen.isEmpty())
        return {};
    const QString path = forceMdbExtension(chosen);
    if (isMyRecipesPath(path))
        return {};
    return path;
}

const QStringList& notRecipeFiles()
{
    static const QStringList files = {QStringLiteral("pictures.mdb"),
                                      QStringLiteral("nutrition.mdb"),
                                      QStringLiteral("conversion.mdb"),
                                      QStringLiteral("SHINGRED.MDB")};
    return files;
}

} // namespace store
