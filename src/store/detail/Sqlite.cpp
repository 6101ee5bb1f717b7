/*
 * Turns SQLite result codes into DbError exceptions, carries values between QVariant and SQLite,
 * and gives a connection text matching that ignores letter case beyond ASCII. Failed engine calls
 * end in throwSqlite(), which prefers the advice of describeEngineFailure() and falls back to
 * SQLite's own message. A statement passes through prepare() and bindAll(), and columnValue()
 * reads its results after a step has delivered a row. SQLite keeps collations and functions per
 * connection, so registerTextFunctions() has to run on each one that needs them.
 */
#include "store/detail/Sqlite.h"

#include "store/Connection.h"
#include "store/DbError.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>

namespace store {

namespace {

QString unreachable(const QString& file)
{
    // The placeholder opens the sentence, so the caller passes either a quoted path or "The
    // database" with its capital letter.
    return QStringLiteral("%1 can no longer be read or written: the file or its folder has been "
                          "removed, or its disk taken away. Put it back (or open another "
                          "database) and try again.")
        .arg(file);
}

} // namespace

// Maps an engine code to a failure kind and a message the user can act on. An empty result means
// there is no such advice, and throwSqlite() then reports the engine's own text. An empty path is
// allowed and makes the message speak of the database in general.
std::optional<EngineFailure> describeEngineFailure(int code, const QString& path)
{
    const QString file =
        path.isEmpty() ? QStringLiteral("The database") : QStringLiteral("'%1'").arg(path);
    using core::FailureKind;
    // The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED is 1032, and
    // 1032 & 0xFF gives 8, SQLITE_READONLY. The cases below compare the whole code where the finer
    // distinction matters.
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return EngineFailure{FailureKind::DiskFull,
                             QStringLiteral("The disk that holds %1 is full, so the change was not "
                                            "saved. Free some space on it and try again.")
                                 .arg(path.isEmpty() ? QStringLiteral("the database") : file)};
    case SQLITE_READONLY:
        // The file was deleted or replaced while it was open (its folder removed,
        // a USB disk taken away): the engine refuses to write to what is left.
        if (code == SQLITE_READONLY_DBMOVED)
            return EngineFailure{FailureKind::Unreachable, unreachable(file)};
        return EngineFailure{FailureKind::ReadOnly,
                             QStringLiteral("%1 cannot be changed: the file, its folder or its disk "
                                            "is read-only. Make it writable (or work on a copy) "
                                            "and try again.")
                                 .arg(file)};
    case SQLITE_IOERR:
        // Out of memory and a short read of a cut-off file are not about reaching the file.
        if (code == SQLITE_IOERR_NOMEM || code == SQLITE_IOERR_SHORT_READ)
            return std::nullopt;
        // The remaining I/O errors are reported like a file that cannot be opened.
        [[fallthrough]];
    case SQLITE_CANTOPEN:
        return EngineFailure{FailureKind::Unreachable, unreachable(file)};
    case SQLITE_BUSY:
        // Another connection (another program, as a rule) held the file locked
        // for longer than the busy timeout; nothing of the step was written.
        return EngineFailure{FailureKind::InUse, core::kDatabaseInUse};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return EngineFailure{FailureKind::Damaged,
                             QStringLiteral("%1 is damaged, or it is not a database, so it cannot "
                                            "be read. Open another database, or put back a copy "
                                            "of this one from a backup.")
                                 .arg(file)};
    default:
        return std::nullopt;
    }
}

} // namespace store

namespace store::detail {

namespace {

// The file a failure is about: the main one, or with others attached the one
// that is read-only (for a read-only failure); empty when it cannot be told.
QString failedFile(sqlite3* db, int code)
{
    QStringList files;
    // Database 0 is the main one and attached ones start at 2. The name is null past the last
    // index, which ends the loop. In-memory databases have an empty file name and are skipped
    // below.
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, name);
        if (i == 1 || !file || !*file) // 1: the engine's temporary database
            continue;
        if ((code & 0xFF) == SQLITE_READONLY && sqlite3_db_readonly(db, name) == 1)
            return QString::fromUtf8(file);
        files << QString::fromUtf8(file);
    }
    // With several files open the engine's code does not tell which one failed, so a path is
    // returned only when there is a single candidate. A full disk with one database attached, for
    // example, gives an empty path and the general wording.
    return files.size() == 1 ? files.front() : QString();
}

} // namespace

// Raises the DbError for a failed call and never returns. It has to run before another call on the
// same connection replaces the error state it reads. The connection may be null, in which case
// only rc is known.
void throwSqlite(sqlite3* db, int rc)
{
    int code = db ? sqlite3_extended_errcode(db) : rc;
    // The connection may hold no error of its own although the call returned one; rc then keeps
    // the exception from carrying SQLITE_OK.
    if (code == SQLITE_OK)
        code = rc;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (const std::optional<EngineFailure> failure =
            describeEngineFailure(code, db ? failedFile(db, code) : QString()))
        throw DbError(code, failure->description, failure->kind);
    throw DbError(code, QString::fromUtf8(message));
}

void check(sqlite3* db, int rc)
{
    // SQLITE_ROW and SQLITE_DONE are the normal results of a step, not errors.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwSqlite(db, rc);
}

// Compiles the first statement in the text; a null tail pointer means that anything after it is
// not reported. The caller owns the result and has to finalize it or hand it on.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throwSqlite(db, rc);
    }
    return stmt;
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // An invalid variant becomes SQL NULL. Under Qt 6 a variant holding a null QString does not
    // itself count as null, so it goes on to the text case and is stored as an empty string.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        // SQLite has one integer type, so a bool is stored as 0 or 1 and columnValue() gives it
        // back as a qlonglong.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes during the call. The local array is
            // gone before the statement is stepped, so a plain pointer to it would dangle.
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Types without a case of their own are stored as the text QVariant converts them to.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    check(db, rc);
}

void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params)
{
    // SQLite treats an unbound parameter as NULL, so a list that is too short would otherwise run
    // and write or match the wrong thing without an error.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(SQLITE_RANGE, QStringLiteral("Expected %1 parameters, given %2")
                                        .arg(expected)
                                        .arg(params.size()));
    // Parameters are numbered from 1 and the list from 0.
    for (int i = 0; i < params.size(); ++i)
        bindValue(db, stmt, i + 1, params[i]);
}

// Chooses the Qt type by the type of the stored value, not by the column's declaration, so one
// column can give different types in different rows. Columns count from 0, and NULL becomes an
// invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching it may convert the value to
        // UTF-8 and change the number of bytes.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

namespace {

// Orders two UTF-8 texts without regard to letter case, returning -1, 0 or 1. Pure ASCII is
// compared byte by byte without allocating. The texts come with lengths and need not end in a zero
// byte.
int compareFolded(int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned ca = a[i];
        unsigned cb = b[i];
        // A byte from 0x80 up belongs to a multi-byte character, which cannot be folded by itself.
        // Both texts are then decoded and compared whole, from the start.
        if (ca >= 0x80 || cb >= 0x80) {
            const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a), n1);
            const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b), n2);
            const int c = sa.compare(sb, Qt::CaseInsensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text is a prefix of the other here, and the shorter sorts first: "abc" comes before
    // "ABCD".
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

int unicaseCollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    return compareFolded(n1, p1, n2, p2);
}

QString textArgument(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

// Matches `text` against a LIKE pattern (% any run, _ one character, `escape`
// makes the next character literal); both already case-folded.
bool likeMatch(QStringView pattern, QStringView text, QChar escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            if (pc == QLatin1Char('%')) {
                starP = ++p;
                starT = t;
                continue;
            }
            // The escape character and the one behind it count as one literal: with a backslash as
            // escape, "10\%" matches "10%" but not "105". An escape character at the very end of
            // the pattern stands for itself.
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == QLatin1Char('_') || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        // With no % so far there is nothing to extend, so the mismatch is final.
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    // The text is used up, and what remains of the pattern may only be % signs, each matching an
    // empty run.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

// Implements LIKE, for which SQLite passes the pattern first, then the text and optionally the
// escape character. A NULL in any of them makes the result NULL, as in SQL.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArgument(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        // The pattern is folded before matching, so the escape has to be folded too: with ESCAPE
        // 'X' the pattern's X has become x.
        escape = e[0].toCaseFolded();
    }
    const QString pattern = textArgument(argv[0]).toCaseFolded();
    const QString text = textArgument(argv[1]).toCaseFolded();
    sqlite3_result_int(context, likeMatch(pattern, text, escape) ? 1 : 0);
}

void foldFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded = textArgument(argv[0]).toCaseFolded().toUtf8();
    sqlite3_result_text64(context, folded.constData(), sqlite3_uint64(folded.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

void registerTextFunctions(sqlite3* db)
{
    check(db, sqlite3_create_collation_v2(db, kUnicodeCollation, SQLITE_UTF8, nullptr,
                                          unicaseCollation, nullptr));
    // Deterministic tells SQLite that equal arguments give equal results, so it may reuse a result
    // within a statement.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Functions are told apart by name and argument count, so LIKE with and without ESCAPE are
    // registered separately. Using the built-in name replaces the operator on this connection.
    check(db, sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr,
                                         nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr,
                                         nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "ufold", 1, flags, nullptr, foldFunction, nullptr,
                                         nullptr, nullptr));
}

} // namespace store::detail
