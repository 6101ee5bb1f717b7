#include "nutrition/NutrientDatabaseBuilder.h"

#include "nutrition/NutrientTable.h"
#include "store/Connection.h"

#include <QFile>
#include <QStringDecoder>
#include <QVariant>
#include <filesystem>

namespace nutrition {

namespace {

// Field positions (0-based) of the abbreviated file of release 21: 51 fields.
constexpr int kFieldCount = 51;
constexpr int kNdbNo = 0;
constexpr int kShrtDesc = 1;
constexpr int kEnergKcal = 3;
constexpr int kProtein = 4;
constexpr int kLipidTot = 5;
constexpr int kCarbohydrt = 7;
constexpr int kFiberTd = 8;
constexpr int kSodium = 15;
constexpr int kFaSat = 42;
constexpr int kCholestrl = 45;
constexpr int kGmWt1 = 46;
constexpr int kGmWtDesc1 = 47;
constexpr int kGmWt2 = 48;
constexpr int kGmWtDesc2 = 49;
constexpr int kRefusePct = 50;

// Source positions of the eight nutrients, in the order of nutrientFields().
constexpr int kNutrientSource[kNutrientCount] = {kEnergKcal,  kProtein, kLipidTot, kFaSat,
                                                 kCarbohydrt, kFiberTd, kSodium,   kCholestrl};

QVariant numberField(const QStringList& fields, int index, int lineNo)
{
    const QString text = fields[index];
    if (text.isNull())
        return QVariant();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw AbbrevFormatError(
            lineNo, QStringLiteral("field %1 is not a number: '%2'").arg(index + 1).arg(text));
    return value;
}

QVariant textField(const QStringList& fields, int index)
{
    const QString value = fields[index];
    return value.isNull() ? QVariant() : QVariant(value);
}

} // namespace

AbbrevFormatError::AbbrevFormatError(int line, const QString& what)
    : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString()),
      m_line(line)
{
}

QStringList splitAbbrevLine(const QString& line)
{
    QStringList fields = line.split(QLatin1Char('^'));
    for (QString& field : fields) {
        if (field.size() >= 2 && field.startsWith(QLatin1Char('~')) &&
            field.endsWith(QLatin1Char('~')))
            field = field.mid(1, field.size() - 2);
        if (field.isEmpty())
            field = QString(); // null: no value
    }
    return fields;
}

int buildNutritionDatabase(const QString& abbrevPath, const QString& outPath,
                           const QString& password)
{
    QFile source(abbrevPath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read '%1': %2")
                                     .arg(abbrevPath, source.errorString())
                                     .toStdString());
    // The file is plain code-page text; it is read as Windows-1252.
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    const QString content = decoder.decode(source.readAll());
    source.close();

    const QString temporary = outPath + QStringLiteral(".building");
    QFile::remove(temporary);
    int count = 0;
    try {
        store::createDatabaseFile(temporary, password);
        store::Connection connection = store::Connection::open(temporary, password);
        const store::TableDef table = nutritionTableDef();
        connection.createTable(table);

        // Every column of the table, in its order; each parsed line fills them all.
        QStringList columns;
        for (const store::ColumnDef& column : table.columns)
            columns << column.name;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO Nutrition (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

        store::Transaction transaction(connection);
        int lineNo = 0;
        for (QStringView rawLine : QStringView(content).split(QLatin1Char('\n'))) {
            ++lineNo;
            QString line = rawLine.toString();
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            const QStringList fields = splitAbbrevLine(line);
            if (fields.size() != kFieldCount)
                throw AbbrevFormatError(
                    lineNo,
                    QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(kFieldCount));
            bool keyOk = false;
            const int ndbNo = fields[kNdbNo].toInt(&keyOk);
            if (!keyOk)
                throw AbbrevFormatError(lineNo, QStringLiteral("NDB_No is not a whole number"));
            const QString desc = fields[kShrtDesc];
            if (desc.isEmpty())
                throw AbbrevFormatError(lineNo, QStringLiteral("empty short description"));

            QVariantList values = {ndbNo,
                                   desc,
                                   numberField(fields, kGmWt1, lineNo),
                                   textField(fields, kGmWtDesc1),
                                   numberField(fields, kGmWt2, lineNo),
                                   textField(fields, kGmWtDesc2),
                                   numberField(fields, kRefusePct, lineNo)};
            for (const int sourceIndex : kNutrientSource)
                values << numberField(fields, sourceIndex, lineNo);
            values << foldDescription(desc);
            connection.execute(insert, values);
            ++count;
        }
        transaction.commit();
        connection.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }

    // Renaming over an existing file replaces it in one step.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(outPath).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        throw std::runtime_error(QStringLiteral("Cannot write '%1': %2")
                                     .arg(outPath, QString::fromStdString(error.message()))
                                     .toStdString());
    }
    return count;
}

} // namespace nutrition
