/*
 * Decodes the bytes of a web page to text and collects from its markup the titles, the canonical
 * address, the JSON-LD scripts and the items written as microdata or RDFa. scanPage drives it:
 * nextTag cuts the page into tags one after another, and each is offered to a MicrodataBuilder,
 * which keeps a stack of open elements and turns the finished items into JSON objects. Tags,
 * attributes and open elements are views into the page's text, which must stay alive and unchanged
 * during the scan. Markup is taken as it comes, with missing end tags and stray signs, so the
 * loops over it carry limits on depth, count or distance.
 */
#include "exchange/WebHtml.h"

#include <QJsonArray>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cctype>
#include <array>
#include <string_view>
#include <vector>

namespace exchange::web {

namespace {

// ---------------------------------------------------------------- charset

QByteArray charsetAfter(const QByteArray& text, qsizetype from)
{
    // Steps over spaces and an opening quote, then takes the characters a charset name may have.
    // From ="UTF-8"> it gives utf-8; with no name there, the result is empty.
    qsizetype i = from;
    while (i < text.size() && (text[i] == ' ' || text[i] == '"' || text[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && (std::isalnum(uchar(text[i])) || text[i] == '-' || text[i] == '_' ||
                               text[i] == ':' || text[i] == '.'))
        ++i;
    return text.mid(start, i - start).toLower();
}

QByteArray declaredCharset(const QByteArray& bytes, const QByteArray& contentType)
{
    const QByteArray header = contentType.toLower();
    // The header wins over whatever the page says of itself, even when the name after "charset="
    // is empty. The 8 is the length of "charset=".
    if (const qsizetype at = header.indexOf("charset="); at >= 0)
        return charsetAfter(header, at + 8);
    // Only the first 4096 bytes are searched for the page's own declaration, in either form of
    // meta tag.
    const QByteArray head = bytes.left(4096).toLower();
    // The word can also occur without a value, in a script or a comment, so the search goes on
    // until an equals sign follows it.
    for (qsizetype at = head.indexOf("charset"); at >= 0; at = head.indexOf("charset", at + 7)) {
        qsizetype i = at + 7;
        while (i < head.size() && head[i] == ' ')
            ++i;
        if (i < head.size() && head[i] == '=')
            return charsetAfter(head, i + 1);
    }
    return {};
}

// ---------------------------------------------------------------- entities

struct NamedReference
{
    QLatin1StringView name;
    char16_t code;
};

// Latin-1's named references, in the order of their codes from 160 on.
constexpr const char* kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
// A code is computed from a name's position, 160 to 255, so one name missing or added would shift
// all those after it.
static_assert(std::size(kLatin1Names) == 96);

constexpr NamedReference kOtherNames[] = {
    {QLatin1StringView("amp"), u'&'},        {QLatin1StringView("lt"), u'<'},
    {QLatin1StringView("gt"), u'>'},         {QLatin1StringView("quot"), u'"'},
    {QLatin1StringView("apos"), u'\''},      {QLatin1StringView("OElig"), 0x152},
    {QLatin1StringView("oelig"), 0x153},     {QLatin1StringView("Scaron"), 0x160},
    {QLatin1StringView("scaron"), 0x161},    {QLatin1StringView("Yuml"), 0x178},
    {QLatin1StringView("fnof"), 0x192},      {QLatin1StringView("circ"), 0x2c6},
    {QLatin1StringView("tilde"), 0x2dc},     {QLatin1StringView("ensp"), 0x2002},
    {QLatin1StringView("emsp"), 0x2003},     {QLatin1StringView("thinsp"), 0x2009},
    {QLatin1StringView("zwnj"), 0x200c},     {QLatin1StringView("zwj"), 0x200d},
    {QLatin1StringView("lrm"), 0x200e},      {QLatin1StringView("rlm"), 0x200f},
    {QLatin1StringView("ndash"), 0x2013},    {QLatin1StringView("mdash"), 0x2014},
    {QLatin1StringView("lsquo"), 0x2018},    {QLatin1StringView("rsquo"), 0x2019},
    {QLatin1StringView("sbquo"), 0x201a},    {QLatin1StringView("ldquo"), 0x201c},
    {QLatin1StringView("rdquo"), 0x201d},    {QLatin1StringView("bdquo"), 0x201e},
    {QLatin1StringView("dagger"), 0x2020},   {QLatin1StringView("Dagger"), 0x2021},
    {QLatin1StringView("bull"), 0x2022},     {QLatin1StringView("hellip"), 0x2026},
    {QLatin1StringView("permil"), 0x2030},   {QLatin1StringView("prime"), 0x2032},
    {QLatin1StringView("Prime"), 0x2033},    {QLatin1StringView("lsaquo"), 0x2039},
    {QLatin1StringView("rsaquo"), 0x203a},   {QLatin1StringView("frasl"), 0x2044},
    {QLatin1StringView("euro"), 0x20ac},     {QLatin1StringView("trade"), 0x2122},
    {QLatin1StringView("frac13"), 0x2153},   {QLatin1StringView("frac23"), 0x2154},
    {QLatin1StringView("frac15"), 0x2155},   {QLatin1StringView("frac25"), 0x2156},
    {QLatin1StringView("frac35"), 0x2157},   {QLatin1StringView("frac45"), 0x2158},
    {QLatin1StringView("frac16"), 0x2159},   {QLatin1StringView("frac56"), 0x215a},
    {QLatin1StringView("frac18"), 0x215b},   {QLatin1StringView("frac38"), 0x215c},
    {QLatin1StringView("frac58"), 0x215d},   {QLatin1StringView("frac78"), 0x215e},
    {QLatin1StringView("half"), 0xbd},       {QLatin1StringView("larr"), 0x2190},
    {QLatin1StringView("rarr"), 0x2192},     {QLatin1StringView("minus"), 0x2212},
    {QLatin1StringView("asymp"), 0x2248},    {QLatin1StringView("ne"), 0x2260},
    {QLatin1StringView("le"), 0x2264},       {QLatin1StringView("ge"), 0x2265},
    {QLatin1StringView("check"), 0x2713},    {QLatin1StringView("star"), 0x2606},
    {QLatin1StringView("NewLine"), u'\n'},   {QLatin1StringView("Tab"), u'\t'},
    {QLatin1StringView("colon"), u':'},      {QLatin1StringView("comma"), u','},
    {QLatin1StringView("period"), u'.'},     {QLatin1StringView("sol"), u'/'},
    {QLatin1StringView("lpar"), u'('},       {QLatin1StringView("rpar"), u')'},
    {QLatin1StringView("excl"), u'!'},       {QLatin1StringView("quest"), u'?'},
    {QLatin1StringView("num"), u'#'},        {QLatin1StringView("percnt"), u'%'},
    {QLatin1StringView("ast"), u'*'},        {QLatin1StringView("plus"), u'+'},
    {QLatin1StringView("equals"), u'='},     {QLatin1StringView("semi"), u';'},
    {QLatin1StringView("commat"), u'@'},     {QLatin1StringView("dollar"), u'$'},
    {QLatin1StringView("lsqb"), u'['},       {QLatin1StringView("rsqb"), u']'},
    {QLatin1StringView("hyphen"), u'-'},     {QLatin1StringView("dash"), 0x2010},
};

// Every named reference, sorted by name for a binary search.
const std::vector<NamedReference>& namedReferences()
{
    // Built on the first call and shared from then on. Entry 28 of the Latin-1 names, frac14, gets
    // the code 160 + 28 = 188.
    static const std::vector<NamedReference> table = [] {
        std::vector<NamedReference> all(std::begin(kOtherNames), std::end(kOtherNames));
        for (size_t i = 0; i < std::size(kLatin1Names); ++i)
            all.push_back({QLatin1StringView(kLatin1Names[i]), char16_t(160 + i)});
        // Plain byte order, with capitals before small letters. The search in namedReference
        // relies on the same case-sensitive order, and case matters: Prime and prime are two
        // characters.
        std::sort(all.begin(), all.end(),
                  [](const NamedReference& a, const NamedReference& b) {
                      return std::string_view(a.name.data(), size_t(a.name.size())) <
                             std::string_view(b.name.data(), size_t(b.name.size()));
                  });
        return all;
    }();
    return table;
}

std::optional<char16_t> namedReference(QStringView name)
{
    const auto& table = namedReferences();
    // lower_bound stops at the first entry not below the name, so an unknown name lands on a
    // neighbour or at the end; the test after it tells them apart.
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const NamedReference& entry, QStringView key) { return key.compare(entry.name) > 0; });
    if (found != table.end() && name.compare(found->name) == 0)
        return found->code;
    return std::nullopt;
}

// The characters that Windows-1252 puts at 128 to 159, which browsers read
// numeric references of those codes as.
constexpr char16_t kWindows1252High[32] = {
    0x20ac, 0x81,   0x201a, 0x192,  0x201e, 0x2026, 0x2020, 0x2021, 0x2c6,  0x2030, 0x160,
    0x2039, 0x152,  0x8d,   0x17d,  0x8f,   0x90,   0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x2dc,  0x2122, 0x161,  0x203a, 0x153,  0x9d,   0x17e,  0x178};

bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// ---------------------------------------------------------------- tags

// ASCII names compared without regard to case (tag and attribute names).
bool equalsName(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t c = a[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        // Through uchar, so that a byte above 127 would not become a negative number where char is
        // signed.
        char16_t d = uchar(b.data()[i]);
        if (d >= u'A' && d <= u'Z')
            d = char16_t(d + 32);
        if (c != d)
            return false;
    }
    return true;
}

template <size_t N>
bool oneOf(QStringView name, const std::array<QLatin1StringView, N>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [name](QLatin1StringView n) { return equalsName(name, n); });
}

// Serves two purposes: flatten ends a line at these tags, opening or closing, and closeImplied
// lets most of them end an open paragraph. A change here affects both.
constexpr std::array kBlockTags = {
    QLatin1StringView("p"),       QLatin1StringView("br"),         QLatin1StringView("div"),
    QLatin1StringView("li"),      QLatin1StringView("ul"),         QLatin1StringView("ol"),
    QLatin1StringView("h1"),      QLatin1StringView("h2"),         QLatin1StringView("h3"),
    QLatin1StringView("h4"),      QLatin1StringView("h5"),         QLatin1StringView("h6"),
    QLatin1StringView("tr"),      QLatin1StringView("table"),      QLatin1StringView("section"),
    QLatin1StringView("article"), QLatin1StringView("blockquote"), QLatin1StringView("hr"),
    QLatin1StringView("dd"),      QLatin1StringView("dt"),         QLatin1StringView("pre"),
    QLatin1StringView("header"),  QLatin1StringView("footer"),     QLatin1StringView("dl"),
    QLatin1StringView("figure"),  QLatin1StringView("main"),       QLatin1StringView("aside")};

// These elements have no end tag, so the builder never puts them on its stack, where nothing would
// close them.
constexpr std::array kVoidTags = {
    QLatin1StringView("area"),  QLatin1StringView("base"),   QLatin1StringView("br"),
    QLatin1StringView("col"),   QLatin1StringView("embed"),  QLatin1StringView("hr"),
    QLatin1StringView("img"),   QLatin1StringView("input"),  QLatin1StringView("link"),
    QLatin1StringView("meta"),  QLatin1StringView("source"), QLatin1StringView("track"),
    QLatin1StringView("wbr"),   QLatin1StringView("param")};

// What stands inside these elements is not markup: a "<" in a script starts no tag.
constexpr std::array kRawTextTags = {QLatin1StringView("script"), QLatin1StringView("style"),
                                     QLatin1StringView("title"), QLatin1StringView("textarea")};

// Both views point into the page, and the value is still written as in the page, with its entities
// undecoded.
struct Attribute
{
    QStringView name;
    QStringView value;
};

// One Tag is filled again and again by nextTag, so pointers got from find hold only until the next
// call.
struct Tag
{
    QStringView name;
    bool closing = false;
    bool selfClosing = false;
    qsizetype start = 0; // the "<"
    qsizetype end = 0;   // just after the ">"
    QVarLengthArray<Attribute, 8> attributes;

    // When a name is repeated inside a tag, the first one counts.
    const Attribute* find(QLatin1StringView attribute) const
    {
        for (const Attribute& a : attributes) {
            if (equalsName(a.name, attribute))
                return &a;
        }
        return nullptr;
    }
    // An absent attribute and an empty one both give an empty view; where mere presence matters,
    // as with itemscope, find has to be used.
    QStringView value(QLatin1StringView attribute) const
    {
        const Attribute* a = find(attribute);
        return a ? a->value : QStringView();
    }
};

bool isSpace(QChar c)
{
    // The white space that separates parts of a tag. Unlike QChar::isSpace it leaves out the
    // no-break space, which may be part of a value.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the attributes of a tag from `i` up to its ">"; gives the position just
// after it, or -1 when the tag never ends.
qsizetype readAttributes(QStringView html, qsizetype i, Tag& tag)
{
    const qsizetype n = html.size();
    while (i < n) {
        while (i < n && isSpace(html[i]))
            ++i;
        if (i >= n)
            return -1;
        if (html[i] == u'>')
            return i + 1;
        // A slash closes the tag only directly before ">"; anywhere else it is skipped like a
        // space.
        if (html[i] == u'/') {
            ++i;
            if (i < n && html[i] == u'>') {
                tag.selfClosing = true;
                return i + 1;
            }
            continue;
        }
        const qsizetype nameStart = i;
        // A name may hold a slash unless that slash ends the tag. A stray "=" gives an empty name
        // and is consumed below, so each round moves forward.
        while (i < n && !isSpace(html[i]) && html[i] != u'=' && html[i] != u'>' &&
               !(html[i] == u'/' && i + 1 < n && html[i + 1] == u'>'))
            ++i;
        Attribute attribute{html.sliced(nameStart, i - nameStart), {}};
        while (i < n && isSpace(html[i]))
            ++i;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && isSpace(html[i]))
                ++i;
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                // A quoted value runs to the same quote sign and may contain ">" or the other
                // quote. Without a closing quote the tag has no end, and nextTag gives up on the
                // rest of the page.
                const qsizetype close = html.indexOf(quote, i + 1);
                if (close < 0)
                    return -1;
                attribute.value = html.sliced(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                // Only white space or ">" ends an unquoted value, so in href=/a/> the last slash
                // belongs to the value and the tag is not self-closing.
                while (i < n && !isSpace(html[i]) && html[i] != u'>')
                    ++i;
                attribute.value = html.sliced(valueStart, i - valueStart);
            }
        }
        // Attributes past the 64th are still read, to find the tag's end, but no longer kept.
        if (tag.attributes.size() < 64)
            tag.attributes.append(attribute);
    }
    return -1;
}

// The next tag from `pos`, past comments, doctypes and processing instructions.
// Raw-text elements (script, style, title, textarea) are read whole: `content`
// is what stands between their tags, and `pos` goes on after the end tag.
bool nextTag(QStringView html, qsizetype& pos, Tag& tag, QStringView& content)
{
    const qsizetype n = html.size();
    while (pos < n) {
        const qsizetype lt = html.indexOf(u'<', pos);
        if (lt < 0 || lt + 1 >= n) {
            pos = n;
            return false;
        }
        const QChar next = html[lt + 1];
        if (next == u'!' || next == u'?') {
            // A comment ends at "-->" and may hold tags and ">" signs; a doctype or processing
            // instruction ends at its first ">". One left open swallows the rest of the page.
            if (html.sliced(lt).startsWith(QLatin1StringView("<!--"))) {
                const qsizetype close = html.indexOf(QLatin1StringView("-->"), lt + 4);
                pos = close < 0 ? n : close + 3;
            } else {
                const qsizetype close = html.indexOf(u'>', lt + 2);
                pos = close < 0 ? n : close + 1;
            }
            continue;
        }
        const bool closing = next == u'/';
        qsizetype i = lt + (closing ? 2 : 1);
        // A "<" not followed by a letter is text, as in "<3" or "< 5"; the search resumes just
        // behind it.
        if (i >= n || !isAsciiLetter(html[i])) {
            pos = lt + 1;
            continue;
        }
        const qsizetype nameStart = i;
        while (i < n && (isAsciiAlnum(html[i]) || html[i] == u'-' || html[i] == u':' ||
                         html[i] == u'_'))
            ++i;
        tag.name = html.sliced(nameStart, i - nameStart);
        tag.closing = closing;
        tag.selfClosing = false;
        tag.start = lt;
        tag.attributes.clear();
        const qsizetype end = readAttributes(html, i, tag);
        if (end < 0) {
            pos = n;
            return false;
        }
        tag.end = end;
        pos = end;
        content = {};
        // The end tag of a raw-text element is consumed here and never reported, so callers must
        // not treat such an element as open. Without an end tag the content reaches to the end of
        // the page.
        if (!closing && !tag.selfClosing && oneOf(tag.name, kRawTextTags)) {
            QString endTag = QStringLiteral("</") + tag.name.toString();
            const qsizetype close = html.indexOf(endTag, end, Qt::CaseInsensitive);
            const qsizetype contentEnd = close < 0 ? n : close;
            content = html.sliced(end, contentEnd - end);
            pos = close < 0 ? n : html.indexOf(u'>', close);
            pos = pos < 0 ? n : pos + 1;
        }
        return true;
    }
    return false;
}

// Text with tags removed and white space compressed; with `lines`, block tags
// and line breaks end a line ("\n").
QString flatten(QStringView text, bool lines)
{
    QString out;
    out.reserve(text.size());
    // White space is only noted here and written before the next visible character. That drops it
    // at both ends and merges runs, and a break wins over a space: "2 <b>cups</b>", a line break
    // and " flour" become "2 cups", "\n" and "flour".
    bool pendingSpace = false;
    bool pendingBreak = false;
    auto breakHere = [&] {
        if (lines)
            pendingBreak = true;
        else
            pendingSpace = true;
    };
    const qsizetype n = text.size();
    // Without this flag a text full of "<" signs would be searched to its end once for each of
    // them.
    bool tagsCanClose = true; // false once no ">" follows: the rest is text
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Only a letter, "!" or a slash with a letter behind the "<" makes a tag, so "bake <5
        // minutes" keeps its sign.
        if (c == u'<' && tagsCanClose && i + 1 < n &&
            (isAsciiLetter(text[i + 1]) || text[i + 1] == u'!' ||
             (text[i + 1] == u'/' && i + 2 < n && isAsciiLetter(text[i + 2])))) {
            const qsizetype close = text.indexOf(u'>', i + 1);
            tagsCanClose = close > 0;
            if (close > 0) {
                qsizetype s = i + 1 + (text[i + 1] == u'/' ? 1 : 0);
                qsizetype e = s;
                while (e < close && isAsciiAlnum(text[e]))
                    ++e;
                // For a comment the name is empty and matches nothing. An inline tag such as b
                // leaves no space, so a word partly in bold stays whole.
                if (oneOf(text.sliced(s, e - s), kBlockTags))
                    breakHere();
                i = close;
                continue;
            }
        }
        if (c == u'\n' || c == u'\r') {
            breakHere();
            continue;
        }
        // No-break spaces count as white space here and come out as plain ones. The zero-width
        // space and the byte order mark vanish without separating anything.
        if (c.isSpace() || c == u'\u200b' || c == u'\ufeff') {
            if (c.isSpace())
                pendingSpace = true;
            continue;
        }
        if (!out.isEmpty()) {
            if (pendingBreak)
                out += u'\n';
            else if (pendingSpace)
                out += u' ';
        }
        pendingSpace = pendingBreak = false;
        out += c;
    }
    return out;
}

QString decodedFully(QStringView text)
{
    // Some pages escape their text twice: "&amp;frac12;" becomes "&frac12;" in the first round and
    // the glyph in the second. Three rounds are the limit, and a round that changes nothing ends
    // it sooner.
    QString s = text.toString();
    for (int round = 0; round < 3 && s.contains(u'&'); ++round) {
        QString decoded = decodeEntities(s);
        if (decoded == s)
            break;
        s = std::move(decoded);
    }
    return s;
}

// ---------------------------------------------------------------- microdata

struct Property
{
    QString name;
    QString text;
    int item = -1; // a nested item instead of a text
};

// Types are kept by their last part, Recipe for example. Properties stay in page order and are
// only ever appended, which OpenElement relies on.
struct Item
{
    QStringList types;
    QList<Property> properties;
};

// An element open inside an item.
struct OpenElement
{
    QStringView name;
    int item = -1;       // the item this element carries
    int captureItem = -1; // the item whose properties take this element's text
    qsizetype firstProperty = 0;
    qsizetype propertyCount = 0;
    qsizetype contentStart = 0;
};

// Items nest at most this deep; end tags look this far down the open elements.
constexpr int kMaxItemDepth = 32;
// Bounds the work on a page with thousands of unclosed elements, where each end tag would
// otherwise walk the whole stack.
constexpr qsizetype kMaxEndTagSearch = 256;
// Nested captures each extract the text of everything inside them, so their number multiplies the
// work.
constexpr int kMaxOpenCaptures = 16;

QString lastSegment(QStringView url)
{
    // "schema:Recipe" gives "Recipe", and an address ending in "/ns#name" gives "name". With no
    // separator cut is -1 and the whole word is kept.
    const qsizetype cut = std::max(url.lastIndexOf(u'/'), url.lastIndexOf(u':'));
    QStringView tail = url.sliced(cut + 1);
    if (const qsizetype hash = tail.lastIndexOf(u'#'); hash >= 0)
        tail = tail.sliced(hash + 1);
    return tail.toString();
}

// Property names of itemprop or RDFa property: space-separated; "schema:name"
// and full addresses count by their last part, other prefixes (og:, fb:) not.
QStringList propertyNames(QStringView value, bool rdfa)
{
    QStringList names;
    // Split at spaces only; trimming then removes tabs and line breaks at a word's ends. In an
    // RDFa property "schema:name og:title" leaves just "name".
    for (QStringView word : value.split(u' ', Qt::SkipEmptyParts)) {
        word = word.trimmed();
        if (word.startsWith(QLatin1StringView("http"), Qt::CaseInsensitive)) {
            names << lastSegment(word);
        } else if (const qsizetype colon = word.indexOf(u':'); colon >= 0) {
            if (rdfa && word.left(colon).compare(QLatin1StringView("schema"),
                                                 Qt::CaseInsensitive) == 0)
                names << word.sliced(colon + 1).toString();
        } else if (!word.isEmpty()) {
            names << word.toString();
        }
    }
    return names;
}

// Builds items from the tags in page order. The caller sets m_pendingStart before each start(),
// passes end tags to end(), and calls finish() once after the last tag. Items refer to each other
// by their index in m_items, since the vector may move its elements as it grows.
class MicrodataBuilder
{
public:
    explicit MicrodataBuilder(QStringView html) : m_html(html) {}

    void start(const Tag& tag)
    {
        const Attribute* scope = tag.find(QLatin1StringView("itemscope"));
        const Attribute* typeOf = tag.find(QLatin1StringView("typeof"));
        if (m_open.empty() && !scope && !typeOf)
            return; // outside every item only an item's start matters
        // Has to come before the parent is looked up: a new li may first close the previous one,
        // and with it an item that would otherwise be taken as the parent.
        if (!m_open.empty())
            closeImplied(tag);
        const Attribute* itemprop = tag.find(QLatin1StringView("itemprop"));
        // The RDFa attribute counts only where itemprop is absent.
        const Attribute* property = itemprop ? nullptr : tag.find(QLatin1StringView("property"));
        const bool isVoid = tag.selfClosing || oneOf(tag.name, kVoidTags);
        const int parent = innermostItem();
        const bool opensItem = (scope || typeOf) && m_depth < kMaxItemDepth;
        QStringList names;
        // An item too deep, and a property inside too many others whose text is
        // still being taken, are read as plain elements.
        if (parent >= 0 && (itemprop || property) && (opensItem || !(scope || typeOf)) &&
            (opensItem || m_openCaptures < kMaxOpenCaptures))
            names = propertyNames(itemprop ? itemprop->value : property->value, !itemprop);

        if (opensItem) {
            const int item = int(m_items.size());
            Item made;
            // With both notations on one element, typeof supplies the types and itemtype is
            // ignored.
            const QStringView types =
                typeOf ? typeOf->value : tag.value(QLatin1StringView("itemtype"));
            for (QStringView type : types.split(u' ', Qt::SkipEmptyParts))
                made.types << lastSegment(type);
            m_items.push_back(made);
            // An item with a property name and a parent becomes a value of that parent. Any other
            // starts a tree of its own, even when it stands inside another item.
            if (!names.isEmpty()) {
                for (const QString& name : names)
                    m_items[size_t(parent)].properties.append({name, {}, item});
            } else {
                m_topLevel.push_back(item);
            }
            // An item on a void or self-closed tag has no content and stays off the stack, so
            // later properties go to the item around it.
            if (!isVoid) {
                m_open.push_back({tag.name, item, -1, 0, 0, 0});
                ++m_depth;
            }
            return;
        }
        if (!names.isEmpty()) {
            // The value is either known now, from an attribute, or has to wait for the element's
            // end.
            if (const std::optional<QString> value = attributeValue(tag, names)) {
                for (const QString& name : names)
                    m_items[size_t(parent)].properties.append({name, *value, -1});
            } else if (!isVoid) {
                auto& properties = m_items[size_t(parent)].properties;
                OpenElement open{tag.name, -1, parent, properties.size(), names.size(), tag.end};
                // Empty properties are added now, to hold their place in page order; closeDownTo
                // fills in the text.
                for (const QString& name : names)
                    properties.append({name, {}, -1});
                m_open.push_back(open);
                ++m_openCaptures;
                return;
            }
        }
        // Plain elements inside an item are tracked too, so that an inner </div> closes its own
        // div and not the one that carries the item.
        if (!m_open.empty() && !isVoid)
            m_open.push_back({tag.name, -1, -1, 0, 0, 0});
    }

    void end(const Tag& tag)
    {
        // Searches from the innermost element outwards. A match closes everything left open inside
        // it as well; an end tag with no match is ignored.
        const qsizetype limit = std::max<qsizetype>(0, qsizetype(m_open.size()) - kMaxEndTagSearch);
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= limit; --i) {
            const QStringView open = m_open[size_t(i)].name;
            if (open.size() == tag.name.size() &&
                open.compare(tag.name, Qt::CaseInsensitive) == 0) {
                closeDownTo(i, tag.start);
                return;
            }
        }
    }

    QList<QJsonObject> finish()
    {
        // Elements still open at the end of the page take their text up to its last character.
        closeDownTo(0, m_html.size());
        // A property of several names holds its item under each of them, and such
        // repeats multiply down nested items: two names on each of 32 levels
        // would write four billion objects. The properties written are limited to
        // a few times those the page holds.
        qsizetype properties = 0;
        for (const Item& item : m_items)
            properties += item.properties.size();
        // All top-level items draw on this one budget: a page with 100 properties may write 1424
        // of them, and whatever exceeds that is left out.
        m_propertiesLeft = 4 * properties + 1024;
        QList<QJsonObject> items;
        for (const int item : m_topLevel)
            items << json(item);
        return items;
    }

private:
    int innermostItem() const
    {
        // Plain and capturing elements have item -1 and are passed over; the result is -1 when no
        // item is open.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->item >= 0)
                return it->item;
        }
        return -1;
    }

    void closeDownTo(qsizetype index, qsizetype at)
    {
        // Closes from the innermost element outwards, the one at `index` included. All of them end
        // at `at`, the position where the closing tag, or the start tag that implies it, begins.
        while (qsizetype(m_open.size()) > index) {
            const OpenElement& open = m_open.back();
            if (open.captureItem >= 0) {
                const QString text =
                    cleanLines(m_html.sliced(open.contentStart, std::max<qsizetype>(
                                                                    0, at - open.contentStart)))
                        .join(u'\n');
                auto& properties = m_items[size_t(open.captureItem)].properties;
                // Each name of the element gets the same text.
                for (qsizetype p = 0; p < open.propertyCount; ++p)
                    properties[open.firstProperty + p].text = text;
                --m_openCaptures;
            }
            if (open.item >= 0)
                --m_depth;
            m_open.pop_back();
        }
    }

    // Start tags that end an element left open: a list item ends the one before
    // it, a block ends a paragraph, and so on.
    void closeImplied(const Tag& tag)
    {
        static constexpr std::array listItem = {QLatin1StringView("li")};
        static constexpr std::array list = {QLatin1StringView("ul"), QLatin1StringView("ol")};
        static constexpr std::array term = {QLatin1StringView("dt"), QLatin1StringView("dd")};
        static constexpr std::array termList = {QLatin1StringView("dl")};
        static constexpr std::array row = {QLatin1StringView("tr"), QLatin1StringView("td"),
                                           QLatin1StringView("th")};
        static constexpr std::array table = {QLatin1StringView("table"),
                                             QLatin1StringView("tbody"),
                                             QLatin1StringView("thead"),
                                             QLatin1StringView("tfoot")};
        static constexpr std::array cell = {QLatin1StringView("td"), QLatin1StringView("th")};
        static constexpr std::array tableRow = {QLatin1StringView("tr")};
        static constexpr std::array paragraph = {QLatin1StringView("p")};
        static constexpr std::array paragraphStops = {
            QLatin1StringView("div"), QLatin1StringView("li"), QLatin1StringView("td"),
            QLatin1StringView("th"),  QLatin1StringView("body"), QLatin1StringView("section"),
            QLatin1StringView("article"), QLatin1StringView("blockquote")};
        // The second list is where the search stops: a new li ends the li before it, but inside a
        // nested ul the search meets that ul first and the outer li stays open.
        if (equalsName(tag.name, QLatin1StringView("li")))
            closeOpen(listItem, list);
        else if (oneOf(tag.name, term))
            closeOpen(term, termList);
        else if (equalsName(tag.name, QLatin1StringView("tr")))
            closeOpen(row, table);
        else if (oneOf(tag.name, cell))
            closeOpen(cell, tableRow);
        // Done in addition to the cases above. A br is a block tag only for its line break; it
        // must not end the paragraph, or the text after it would be lost to the property.
        if (oneOf(tag.name, kBlockTags) && !equalsName(tag.name, QLatin1StringView("br")) &&
            !equalsName(tag.name, QLatin1StringView("hr")))
            closeOpen(paragraph, paragraphStops);
    }

    template <size_t N, size_t M>
    void closeOpen(const std::array<QLatin1StringView, N>& names,
                   const std::array<QLatin1StringView, M>& boundary)
    {
        const qsizetype limit = std::max<qsizetype>(0, qsizetype(m_open.size()) - kMaxEndTagSearch);
        // The names are tested before the boundary, so an li that itself carries an item can be
        // closed by the next li. An item on any other element stops the search, and nothing
        // outside that item is closed by a tag within it.
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= limit; --i) {
            const QStringView name = m_open[size_t(i)].name;
            if (oneOf(name, names)) {
                // The text of the closed element ends where the new tag begins, hence
                // m_pendingStart.
                closeDownTo(i, m_pendingStart);
                return;
            }
            if (oneOf(name, boundary) || m_open[size_t(i)].item >= 0)
                return;
        }
    }

    // The value a property takes from an attribute of its element, when it does.
    static std::optional<QString> attributeValue(const Tag& tag, const QStringList& names)
    {
        // Three outcomes: a text is the value, an empty text is an empty value, and nullopt tells
        // start() to capture the element's content. A content attribute wins on every kind of
        // element.
        if (const Attribute* content = tag.find(QLatin1StringView("content")))
            return decodeEntities(content->value);
        const QStringView name = tag.name;
        auto from = [&](const char* attribute) -> std::optional<QString> {
            if (const Attribute* a = tag.find(QLatin1StringView(attribute)))
                return decodeEntities(a->value);
            // These elements are described by their attribute; when it is missing the value is
            // empty rather than the text inside.
            return QString();
        };
        if (equalsName(name, QLatin1StringView("meta")))
            return QString();
        if (oneOf(name, std::array{QLatin1StringView("img"), QLatin1StringView("audio"),
                                   QLatin1StringView("video"), QLatin1StringView("source"),
                                   QLatin1StringView("embed"), QLatin1StringView("iframe")}))
            return from("src");
        if (oneOf(name, std::array{QLatin1StringView("link"), QLatin1StringView("area")}))
            return from("href");
        if (equalsName(name, QLatin1StringView("a"))) {
            // A link named as the address of something gives its address; a link
            // that carries an author's or a category's name gives its text.
            const bool address = std::any_of(names.begin(), names.end(), [](const QString& n) {
                return n == QLatin1StringView("url") || n == QLatin1StringView("image") ||
                       n == QLatin1StringView("photo") || n == QLatin1StringView("sameAs");
            });
            return address ? from("href") : std::nullopt;
        }
        if (equalsName(name, QLatin1StringView("object")))
            return from("data");
        if (oneOf(name, std::array{QLatin1StringView("data"), QLatin1StringView("meter")}))
            return from("value");
        // Given <time datetime="PT30M">30 minutes</time> the value is PT30M; without the attribute
        // the visible text is taken.
        if (equalsName(name, QLatin1StringView("time"))) {
            if (const Attribute* a = tag.find(QLatin1StringView("datetime")))
                return decodeEntities(a->value);
        }
        return std::nullopt;
    }

    QJsonObject json(int index)
    {
        // Recursion goes no deeper than kMaxItemDepth, because start() opens no item below that
        // depth.
        const Item& item = m_items[size_t(index)];
        QJsonObject object;
        if (item.types.size() == 1)
            object.insert(QStringLiteral("@type"), item.types.first());
        else if (!item.types.isEmpty())
            object.insert(QStringLiteral("@type"), QJsonArray::fromStringList(item.types));
        for (const Property& property : item.properties) {
            if (m_propertiesLeft <= 0)
                break;
            // Counted before the nested item is written, so that inner properties use up the same
            // budget.
            --m_propertiesLeft;
            const QJsonValue value =
                property.item >= 0 ? QJsonValue(json(property.item)) : QJsonValue(property.text);
            const QJsonValue already = object.value(property.name);
            if (already.isUndefined()) {
                object.insert(property.name, value);
            } else {
                // A first value stands alone and a repeated name turns it into an array: three
                // ingredients give "a", then ["a","b"], then ["a","b","c"]. A single value is a
                // text or an object, so an array here means earlier repeats.
                QJsonArray values =
                    already.isArray() ? already.toArray() : QJsonArray{already};
                values.append(value);
                object.insert(property.name, values);
            }
        }
        return object;
    }

public:
    // Set by scanPage before each start(); implied end tags cut the captured text at this
    // position.
    qsizetype m_pendingStart = 0; // where the tag being read begins

private:
    QStringView m_html;
    std::vector<Item> m_items;
    // Indexes of the items that are no property's value; finish() starts from these.
    std::vector<int> m_topLevel;
    std::vector<OpenElement> m_open;
    // The number of open elements that carry an item, kept in step with m_open by start() and
    // closeDownTo().
    int m_depth = 0;
    // The number of open elements whose text is still to be taken.
    int m_openCaptures = 0;
    qsizetype m_propertiesLeft = 0;
};

} // namespace

QString decodePage(const QByteArray& bytes, const QByteArray& contentType)
{
    // A byte order mark is the surest sign of the encoding, so it is tested before any
    // declaration.
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        // The decoder reads the mark itself to learn the byte order, so the bytes go in whole.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    QByteArray charset = declaredCharset(bytes, contentType);
    // Browsers read these names as Windows-1252 too. It differs from Latin-1 at 128 to 159, where
    // pages have curly quotes and dashes that would otherwise become control characters.
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" ||
        charset == "ascii")
        charset = "windows-1252";
    // A declared UTF-8 is not taken at its word but goes through the check below. A charset that
    // Qt cannot decode also falls through to it.
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Windows-1252; where that decoder is not
    // available, the text keeps its replacement characters.
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1252("windows-1252");
    return windows1252.isValid() ? QString(windows1252.decode(bytes)) : text;
}

QString decodeEntities(QStringView text)
{
    // A single pass: what a reference decodes to is not looked at again, so "&amp;lt;" gives
    // "&lt;". Repeating is left to decodedFully.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += text.sliced(i);
            break;
        }
        out += text.sliced(i, amp - i);
        i = amp + 1;
        if (i < n && text[i] == u'#') {
            qsizetype j = i + 1;
            const bool hex = j < n && (text[j] == u'x' || text[j] == u'X');
            if (hex)
                ++j;
            const qsizetype digitsStart = j;
            char32_t code = 0;
            // Eight hexadecimal digits just fit into 32 bits, so the code cannot overflow; digits
            // beyond the eighth stay as text.
            while (j < n && j - digitsStart < 8) {
                const QChar d = text[j];
                int v = -1;
                if (d >= u'0' && d <= u'9')
                    v = d.unicode() - u'0';
                else if (hex && d >= u'a' && d <= u'f')
                    v = d.unicode() - u'a' + 10;
                else if (hex && d >= u'A' && d <= u'F')
                    v = d.unicode() - u'A' + 10;
                if (v < 0)
                    break;
                code = code * (hex ? 16 : 10) + char32_t(v);
                ++j;
            }
            // With no digits behind it this is no reference: the "&" is written and reading goes
            // on at the "#".
            if (j == digitsStart) {
                out += u'&';
                continue;
            }
            if (j < n && text[j] == u';')
                ++j;
            // For &#150; the index is 150 - 128 = 22, which holds 0x2013, the en dash.
            if (code >= 128 && code < 160)
                code = kWindows1252High[code - 128];
            // Zero, surrogates and numbers beyond Unicode have no character and become the
            // replacement character.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            const char32_t ucs4[1] = {code};
            // Through UCS-4, because a code above 0xFFFF needs two QChars.
            out += QString::fromUcs4(ucs4, 1);
            i = j;
            continue;
        }
        qsizetype j = i;
        while (j < n && j - i < 32 && isAsciiAlnum(text[j]))
            ++j;
        const QStringView name = text.sliced(i, j - i);
        // With a semicolon any known name counts. Without one only five common names do, and only
        // as the whole run of letters and digits, so "&copy=1" in a link's query stays as it is.
        if (j < n && text[j] == u';') {
            if (const auto code = namedReference(name)) {
                out += QChar(*code);
                i = j + 1;
                continue;
            }
        } else if (name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" ||
                   name == u"nbsp") {
            // All five names are in the tables, so the result can be used without a test.
            out += QChar(*namedReference(name));
            i = j;
            continue;
        }
        // Nothing matched: only the "&" is written, and the next round copies the name as ordinary
        // text.
        out += u'&';
    }
    return out;
}

QString cleanText(QStringView text)
{
    // Entities are decoded before tags are removed, so markup that was itself escaped, such as
    // "&lt;b&gt;", disappears too.
    return flatten(decodedFully(text), false);
}

QStringList cleanLines(QStringView text)
{
    // "1 cup<br>2 eggs" gives two lines; empty text gives an empty list.
    return flatten(decodedFully(text), true).split(u'\n', Qt::SkipEmptyParts);
}

PageScan scanPage(QStringView html)
{
    PageScan scan;
    MicrodataBuilder microdata(html);
    QString ogUrl;
    qsizetype pos = 0;
    Tag tag;
    QStringView content;
    while (nextTag(html, pos, tag, content)) {
        if (tag.closing) {
            microdata.end(tag);
            continue;
        }
        // Must precede start(), which may close elements at this position.
        microdata.m_pendingStart = tag.start;
        // Matched by part of the type, so parameters after "ld+json" do no harm. The script's text
        // is passed on raw, without decoding entities.
        if (equalsName(tag.name, QLatin1StringView("script"))) {
            if (tag.value(QLatin1StringView("type")).contains(QLatin1StringView("ld+json"),
                                                              Qt::CaseInsensitive))
                scan.jsonLd << content;
            continue;
        }
        if (equalsName(tag.name, QLatin1StringView("title"))) {
            // The first title with any text wins; a later one, as inside an inline drawing, is
            // ignored.
            if (scan.title.isEmpty())
                scan.title = cleanText(content);
            continue;
        }
        // Like script and title, these skip start(): nextTag has consumed their end tags, so they
        // would stay open on the builder's stack.
        if (equalsName(tag.name, QLatin1StringView("style")) ||
            equalsName(tag.name, QLatin1StringView("textarea")))
            continue;
        // Link and meta tags are read for the page's own data and then still reach start(), since
        // both may carry a property of an item.
        if (equalsName(tag.name, QLatin1StringView("link"))) {
            if (scan.canonical.isEmpty() &&
                tag.value(QLatin1StringView("rel")).compare(QLatin1StringView("canonical"),
                                                            Qt::CaseInsensitive) == 0)
                scan.canonical = decodeEntities(tag.value(QLatin1StringView("href"))).trimmed();
        } else if (equalsName(tag.name, QLatin1StringView("meta"))) {
            const QStringView property = tag.value(QLatin1StringView("property"));
            if (property == u"og:url" && ogUrl.isEmpty())
                ogUrl = decodeEntities(tag.value(QLatin1StringView("content"))).trimmed();
            else if (property == u"og:title" && scan.ogTitle.isEmpty())
                scan.ogTitle = cleanText(tag.value(QLatin1StringView("content")));
        }
        microdata.start(tag);
    }
    // The og:url address is only a substitute for a missing or empty canonical link, wherever the
    // two stand in the page.
    if (scan.canonical.isEmpty())
        scan.canonical = ogUrl;
    scan.items = microdata.finish();
    return scan;
}

} // namespace exchange::web
