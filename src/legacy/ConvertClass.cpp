/*
 * Runs one database conversion per ConvertFile call and hands the class out through two C entry
 * points. ConvertFile builds a Conversion, whose run() checks the settings and files, creates the
 * target, then passes the source rows one by one to RecordConversion inside short transactions. A
 * refusal ends run() with false, while an exception travels up to ConvertFile, which closes
 * everything before it shows the message. The connections, record sets and current batch are
 * members of Conversion, so close() can release them in a fixed order from any exit.
 */
#include "legacy/ConvertClass.h"
#include "store/Catalog.h"

#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "legacy/CompanionFile.h"
#include "legacy/Compression.h"
#include "legacy/LegacyFormat.h"
#include "legacy/LibraryPrompter.h"
#include "legacy/Messages.h"
#include "legacy/RecordConversion.h"
#include "store/Connection.h"
#include "store/OpenForReading.h"
#include "store/DbError.h"
#include "store/RecipeDatabase.h"
#include "store/RecordSet.h"
#include "units/Number.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace legacy {

namespace {

constexpr int kVersionColumn = 4;
const QString kVersion5Column = QStringLiteral("Oven");
const QString kMyRecipes = QStringLiteral("myrecipes");
// Failure number of a data file that cannot be opened.
constexpr long kFileNotFound = 53;
// Converted rows are committed at least this often; a stop keeps the rows
// saved before it.
constexpr qint64 kCommitIntervalMs = 250;

// The standard recipe table without the title index: a converted database is
// searched by title through the word search, not the index.
void createConvertedRecipeTable(const QString& path, const QString& password)
{
    store::Connection connection = store::Connection::open(path, password);
    if (store::IsRecipeDatabase(connection))
        return;
    store::TableDef table = store::recipeTableDef(store::RecipeLayout::Standard);
    std::erase_if(table.indexes, [](const store::IndexDef& index) {
        return index.name == QLatin1String("idxTitle");
    });
    store::Catalog(connection).createTable(table);
}

// Everything one conversion holds open; closed however the conversion ends.
class Conversion
{
public:
    Conversion(core::Prompter& prompter, core::Progress* progress)
        : m_prompter(prompter), m_progress(progress)
    {
    }
    ~Conversion() { close(); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool run(const QString& convertFileName);
    const QString& dataPath() const { return m_dataPath; }

    void tell(const QString& text, core::Icon icon)
    {
        m_prompter.inform(text, kConverterTitle, icon);
    }

    void report(const QString& label, long number, const QString& description)
    {
        m_prompter.inform(core::errorReportText(label, number, description), kConverterTitle,
                          core::Icon::Critical);
    }

    // Closes what is open: the record sets, the connections (the rows saved so
    // far committed), the data file.
    void close() noexcept;

private:
    void commitBatch();

    core::Prompter& m_prompter;
    core::Progress* m_progress;
    QString m_dataPath;
    std::optional<store::Connection> m_source;
    std::optional<store::RecordSet> m_sourceRows;
    std::optional<store::Connection> m_target;
    std::optional<store::RecordSet> m_targetRows;
    std::unique_ptr<store::Transaction> m_batch;
    CompanionFile m_dataFile;
    std::optional<Dictionaries> m_dictionaries;
};

// Does nothing without an open batch. The pointer is cleared only after commit() returns, so a
// commit that throws leaves the batch set and close() tries it once more before dropping it.
void Conversion::commitBatch()
{
    if (m_batch) {
        m_batch->commit();
        m_batch.reset();
    }
}

// Each step tolerates a member that is already empty, so run(), ConvertFile and the destructor can
// all call this on the same object. The order matters: record sets go before their connections,
// and the batch is committed while m_target is still open. A failing commit is swallowed because
// nothing may leave a noexcept function.
void Conversion::close() noexcept
{
    m_targetRows.reset(); // a row being added when a record failed is dropped
    try {
        commitBatch();
    } catch (...) {
        m_batch.reset();
    }
    m_target.reset();
    m_sourceRows.reset();
    m_source.reset();
    m_dataFile.close();
}

// The checks that can refuse a database come before createDatabaseFile, so a refusal leaves no new
// file behind. A name without the .mdb ending and a file that is no recipe database give false
// without a message.
bool Conversion::run(const QString& convertFileName)
{
    const QString path = QFileInfo(convertFileName).absoluteFilePath();
    const LegacyPaths paths = splitLegacyPath(path);

    const core::Settings settings;
    const QString version4Folder = legacySetting(core::keys::Install);
    const QString version5Folder = settings.value(core::keys::Install);
    if (version4Folder.isEmpty()) {
        tell(kVersion4Missing, core::Icon::None);
        return false;
    }
    if (version5Folder.isEmpty()) {
        tell(kVersion5Missing, core::Icon::None);
        return false;
    }
    if (convertFileName.right(4).toLower() != QLatin1String(".mdb"))
        return false;
    // Set before anything is opened, because ConvertFile puts this path in its message when a
    // later step throws.
    m_dataPath = paths.dataFile();
    if (paths.baseName.toLower() == kMyRecipes) {
        tell(kMyRecipesRefused, core::Icon::Critical);
        return false;
    }

    const QString password = settings.value(core::keys::RecipePassword);
    // The version-4 file is only read: it stays exactly as it was.
    m_source.emplace(store::openForReading(path, password));
    if (!store::IsRecipeDatabase(*m_source))
        return false;
    m_sourceRows.emplace(*m_source, store::Select{store::kRecipeTable, {}, {}, {}, {}});
    // Column 4 tells the versions apart: it is Position in a version-4 table and Oven in a
    // version-5 one.
    if (m_sourceRows->fieldName(kVersionColumn) == kVersion5Column) {
        tell(kAlreadyVersion5, core::Icon::Critical);
        return false;
    }
    if (!m_dataFile.open(m_dataPath))
        throw core::NumberedError(kFileNotFound, QStringLiteral("The recipe data file cannot be "
                                                                "opened (%1).")
                                                     .arg(m_dataFile.errorString()));
    const QString targetPath = core::joinPath(version5Folder, paths.baseName + QStringLiteral(".mdb"));

    const int unitsSetting =
        int(units::leadingNumber(legacySetting(core::keys::Units, kLegacyUnitsDefault)));
    m_dictionaries = LoadDictionaries(version4Folder, unitsSetting);
    if (!m_dictionaries) {
        tell(kCannotInitialise, core::Icon::Critical);
        return false;
    }

    // When the source itself lies in the version-5 folder under the same name, this test refuses
    // it too.
    if (QFileInfo::exists(targetPath)) {
        tell(targetExistsText(targetPath), core::Icon::Critical);
        return false;
    }
    store::createDatabaseFile(targetPath, password);
    try {
        createConvertedRecipeTable(targetPath, password);
    } catch (const std::exception& error) {
        report(kCreatingLabel, core::failureNumber(error), core::describeFailure(error));
    }

    m_target.emplace(store::Connection::open(targetPath, password));
    const store::TableDef targetTable = store::Catalog(*m_target).tableDef(store::kRecipeTable);
    m_targetRows.emplace(*m_target, store::Select{store::kRecipeTable, {}, {}, {}, {}});

    // Compression keeps a reference to these lists and the conversion keeps one to Compression, so
    // m_dictionaries must stay filled until the loop ends.
    Compression compression(*m_dictionaries);
    RecordConversion conversion(compression, m_dataFile, targetTable,
                                core::localeDecimalSeparator(),
                                [this](const QString& label, long number, const QString& text) {
                                    report(label, number, text);
                                });
    const int count = m_sourceRows->recordCount();
    core::ProgressRun progress(m_progress, count);
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    m_batch = std::make_unique<store::Transaction>(*m_target);
    m_sourceRows->moveFirst();
    for (int i = 0; i < count; ++i) {
        progress.advance(i + 1);
        try {
            conversion.convert(*m_sourceRows, *m_targetRows);
        } catch (const std::exception&) {
            QString title;
            try {
                title = m_sourceRows->field(QStringLiteral("Title")).toString();
            } catch (const std::exception&) {
            }
            // Dropping the record set first discards the half-added row, so the commit keeps only
            // the records before it.
            m_targetRows.reset();
            commitBatch();
            tell(copyingFailedText(title), core::Icon::None);
            return false;
        }
        // Checked after each record, so a batch can run longer than the interval: with records of
        // 100 ms each, the commit comes after the third, at 300 ms.
        if (sinceCommit.elapsed() >= kCommitIntervalMs) {
            commitBatch();
            m_batch = std::make_unique<store::Transaction>(*m_target);
            sinceCommit.restart();
        }
        m_sourceRows->moveNext();
    }
    commitBatch();
    close();
    return true;
}

} // namespace

// m_prompter is initialised from m_ownPrompter, which works only because the header declares
// m_ownPrompter first.
ConvertClass::ConvertClass() : m_ownPrompter(makeLibraryPrompter()), m_prompter(m_ownPrompter.get())
{
}

ConvertClass::~ConvertClass() = default;

// The pointer is borrowed: the caller keeps the object alive as long as a conversion may use it.
// Null goes back to the library's own prompter.
void ConvertClass::setPrompter(core::Prompter* prompter)
{
    m_prompter = prompter ? prompter : m_ownPrompter.get();
}

void ConvertClass::setProgress(core::Progress* progress)
{
    m_progress = progress;
}

bool ConvertClass::ConvertFile(const QString& ConvertFileName)
{
    try {
        Conversion conversion(*m_prompter, m_progress);
        QString description;
        try {
            return conversion.run(ConvertFileName);
        } catch (const std::exception& error) {
            description = core::describeFailure(error);
        }
        // Closing first commits the saved rows and releases the files before the message, which
        // may wait for the user.
        conversion.close();
        m_prompter->inform(description + QStringLiteral("  ") + conversion.dataPath() +
                               QStringLiteral("  ") + ConvertFileName,
                           kConverterTitle, core::Icon::None);
        return false;
    } catch (...) {
        // Reached by exceptions not derived from std::exception and by a prompter that throws
        // while showing the message.
        return false;
    }
}

} // namespace legacy

// The caller owns the result and gives it back through DestroyConvertClass, so that the library
// which allocated it also frees it. Null means construction failed; no exception crosses the C
// interface.
legacy::ConvertClass* CreateConvertClass()
{
    try {
        return new legacy::ConvertClass;
    } catch (...) {
        return nullptr;
    }
}

void DestroyConvertClass(legacy::ConvertClass* converter)
{
    delete converter;
}
