#pragma once

#include <QList>
#include <QString>

namespace store {
class Connection;
}

namespace core {
class Progress;
} // namespace core

namespace browser {


// Writes a category or style code into `column` of every given row, in one
// transaction. Stores the bare code in every layout. A recipe that cannot be
// written is skipped and the others go on; the rows skipped.
QList<qint64> setCodeOnRows(store::Connection& connection, const QList<qint64>& rows,
                            const QString& column, const QString& code, core::Progress* progress);

} // namespace browser
