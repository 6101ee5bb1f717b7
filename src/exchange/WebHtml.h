#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace exchange::web {

// The text of a page: the charset of the Content-Type header, else a byte-order
// mark, else a <meta> charset near the top, else UTF-8 (Windows-1252 when the
// bytes are not valid UTF-8).
QString decodePage(const QByteArray& bytes, const QByteArray& contentType = {});

// One pass over character references: named ones of HTML (the common set),
// decimal and hexadecimal ones (128 to 159 as Windows-1252 reads them, as
// browsers do). An unknown reference stays as written.
QString decodeEntities(QStringView text);

// A value of a page as a reader sees it: references decoded (twice encoded ones
// too), tags removed, every run of white space one space, no space at either end.
QString cleanText(QStringView text);

// The same, cut into the lines that the page shows: block tags (<p>, <br>,
// <li>, <div>, headings, ...) and line breaks of the text end a line. Empty
// lines are left out.
QStringList cleanLines(QStringView text);

// What one pass over the tags of a page gathers.
struct PageScan
{
    QList<QStringView> jsonLd;   // the contents of <script type="application/ld+json">
    QList<QJsonObject> items;    // microdata and RDFa items that stand on their own
    QString title;               // <title>
    QString canonical;           // <link rel="canonical">, else og:url
    QString ogTitle;             // og:title
};

// Reads the tags of a page once: the JSON-LD blocks, the microdata items
// (itemscope/itemtype/itemprop, and RDFa's typeof/property read the same way)
// as JSON objects with their type in "@type", and the page's own title and
// address. The views point into `html`.
PageScan scanPage(QStringView html);

} // namespace exchange::web
