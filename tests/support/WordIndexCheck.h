#pragma once

#include "store/Connection.h"
#include "store/SearchIndex.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// Every entry of a word index: term, rowid and position, in order.
inline QStringList wordIndexEntries(store::Connection& db, store::SearchField field)
{
    db.execute(
        QStringLiteral("CREATE VIRTUAL TABLE temp.zx_check USING fts5vocab(main, %1, instance)")
            .arg(store::searchIndexTable(field)));
    QStringList entries;
    {
        store::Query rows(db, QStringLiteral("SELECT term, doc, offset FROM temp.zx_check "
                                             "ORDER BY doc, offset, term"));
        while (rows.next())
            entries << QStringLiteral("%1 %2 %3")
                           .arg(rows.value(0).toString(), rows.value(1).toString(),
                                rows.value(2).toString());
    }
    db.execute(QStringLiteral("DROP TABLE temp.zx_check"));
    return entries;
}

// Each of the three word indexes of the file holds exactly what an index built
// afresh from its recipes holds: nothing missing, nothing left behind.
inline void expectWordIndexesInStep(const QString& file, const QString& password)
{
    SCOPED_TRACE(file.toStdString());
    const QString fresh = file + QStringLiteral(".fresh");
    QFile::remove(fresh);
    ASSERT_TRUE(QFile::copy(file, fresh));
    {
        store::Connection db = store::Connection::open(file, password);
        store::Connection built = store::Connection::open(fresh, password);
        for (const auto field : {store::SearchField::Title, store::SearchField::Ingredients,
                                 store::SearchField::Directions}) {
            SCOPED_TRACE(store::searchColumn(field).toStdString());
            ASSERT_TRUE(store::hasSearchIndex(db, field));
            store::dropSearchIndex(built, field);
            ASSERT_TRUE(store::ensureSearchIndex(built, field));
            EXPECT_EQ(wordIndexEntries(db, field), wordIndexEntries(built, field));
        }
    }
    QFile::remove(fresh);
}
