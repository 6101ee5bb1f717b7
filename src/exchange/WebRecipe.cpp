/*
 * Turns the bytes of a web page into a WebRecipe and writes one out as JSON. readRecipePage
 * decodes and scans the page, parses its JSON-LD blocks, mending them if need be, and hands the
 * values to a RecipeReader, which first indexes nodes by @id, then searches for recipes, then
 * reads the chosen one. The index has to be filled before the search, since a node in one block
 * may be named from another. The scan's own items are searched only when the JSON-LD yields no
 * recipe. The eight nutrients are known by position alone, in one order shared by the key table,
 * the unit conversion and the JSON names.
 */
#include "exchange/WebRecipe.h"

#include "exchange/WebHtml.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace exchange::web {

namespace {

// JSON is looked into this deep for a recipe; references are followed this often.
constexpr int kMaxDepth = 16;
constexpr int kMaxReferenceHops = 4;

const QString kType = QStringLiteral("@type");
const QString kId = QStringLiteral("@id");

QStringView typeName(QStringView type)
{
    // lastIndexOf gives -1 when the character is absent, so a plain "Recipe" is cut at 0 and stays
    // whole, while "schema:Recipe" has its colon at 6 and is cut at 7, which leaves "Recipe".
    const qsizetype cut = std::max(type.lastIndexOf(u'/'), type.lastIndexOf(u':'));
    return type.sliced(cut + 1);
}

bool hasType(const QJsonObject& object, QLatin1StringView wanted)
{
    const QJsonValue type = object.value(kType);
    // typeName returns a view into the temporary string, which lives until this full expression
    // ends. Keeping the view in a variable for a later comparison would leave it dangling.
    if (type.isString())
        return typeName(type.toString()).compare(wanted, Qt::CaseInsensitive) == 0;
    // A node may have several types, and one match is enough. A missing or otherwise shaped type
    // becomes an empty array here and matches nothing.
    const QJsonArray types = type.toArray();
    return std::any_of(types.begin(), types.end(), [wanted](const QJsonValue& t) {
        return typeName(t.toString()).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// A JSON-LD block as sites write it: the block may be wrapped in a comment or
// CDATA, and hold raw line breaks inside strings or a comma before a closing
// bracket, which browsers' own readers forgive. Those are mended and the block
// read again.
QString mendedJson(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            // An escape is copied as a pair, so that the quote in \" does not end the string and
            // flip the state for the rest of the block.
            if (c == u'\\' && i + 1 < text.size()) {
                out += c;
                out += text[++i];
                continue;
            }
            if (c == u'"')
                inString = false;
            // A raw line feed becomes the two characters \n, so the parsed text keeps its line
            // break, which later separates steps or ingredients given as one text. Other control
            // characters become a space; a carriage return and line feed pair thus turns into a
            // space and an escaped break.
            if (c == u'\n')
                out += QLatin1StringView("\\n");
            else if (c == u'\r' || c == u'\t' || c.unicode() < 0x20)
                out += u' ';
            else
                out += c;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u',') {
            // The look-ahead leaves i alone: only the comma is dropped, and the blanks after it
            // are copied by the next rounds. "[1, ]" becomes "[1 ]". Commas inside strings never
            // get here.
            qsizetype j = i + 1;
            while (j < text.size() && text[j].isSpace())
                ++j;
            if (j < text.size() && (text[j] == u'}' || text[j] == u']'))
                continue;
        }
        out += c;
    }
    return out;
}

// Gives the parsed block, or nothing when it cannot be read even after mending, so that one broken
// block does not keep the others from being used.
std::optional<QJsonDocument> parseBlock(QStringView block)
{
    QStringView text = block.trimmed();
    for (const char* prefix : {"//<![CDATA[", "<![CDATA[", "<!--"}) {
        if (text.startsWith(QLatin1StringView(prefix)))
            text = text.sliced(qstrlen(prefix)).trimmed();
    }
    // "//]]>" has to be tried before "]]>", which matches the same ending and would leave the two
    // slashes behind as invalid JSON.
    for (const char* suffix : {"//]]>", "]]>", "-->"}) {
        if (text.endsWith(QLatin1StringView(suffix)))
            text.chop(qstrlen(suffix));
    }
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The text is mended only after a plain parse has failed. The second call overwrites the
    // error, so the check below judges whichever parse came last.
    if (error.error != QJsonParseError::NoError)
        document = QJsonDocument::fromJson(mendedJson(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

QJsonValue documentValue(const QJsonDocument& document)
{
    // Anything but an array is passed on as an object. A document that holds neither gives an
    // empty object, in which the search finds nothing.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString numberText(double value)
{
    // Twelve significant digits drop trailing zeros and binary rounding noise: 4.0 gives "4" and
    // 0.30000000000000004 gives "0.3".
    return QString::number(value, 'g', 12);
}

// Reads one Recipe object, following @id references to the other nodes of
// the page's data.
class RecipeReader
{
public:
    explicit RecipeReader(QUrl base) : m_base(std::move(base)) {}

    // Indexes the nodes of a value by @id and goes on into their members, so nested nodes can be
    // referred to as well. It has to run over the documents before findRecipes or read, which look
    // references up in this index.
    void collectIds(const QJsonValue& value, int depth = 0)
    {
        if (depth > kMaxDepth)
            return;
        if (value.isArray()) {
            for (const QJsonValue& element : value.toArray())
                collectIds(element, depth + 1);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const QString id = object.value(kId).toString();
            // An object holding nothing but its @id is a reference, not a node; storing it would
            // make resolve return the reference itself. When an id occurs twice, the first full
            // node keeps it.
            if (!id.isEmpty() && object.size() > 1 && !m_ids.contains(id))
                m_ids.insert(id, object);
            for (const QJsonValue& member : object)
                collectIds(member, depth + 1);
        }
    }

    // True the first time a node with an @id is looked into: references may name
    // one node many times over, or lead back to it, and each would repeat its
    // whole subtree.
    static bool firstVisit(const QJsonObject& object, QSet<QString>& visited)
    {
        const QString id = object.value(kId).toString();
        // Nodes without an @id cannot be told apart, so they are always entered; for them the
        // depth limit of the callers is the only bound.
        if (id.isEmpty())
            return true;
        if (visited.contains(id))
            return false;
        visited.insert(id);
        return true;
    }

    // The object a value stands for: a bare {"@id": ...} is looked up.
    QJsonObject resolve(const QJsonValue& value) const
    {
        QJsonObject object = value.toObject();
        for (int hop = 0; hop < kMaxReferenceHops; ++hop) {
            const QString id = object.value(kId).toString();
            // Stops as soon as the object has content beyond its @id. A reference to an unknown id
            // is returned as it is, and a value that is no object gives an empty object, so
            // callers need no check of their own.
            if (id.isEmpty() || object.size() > 1 || !m_ids.contains(id))
                break;
            object = m_ids.value(id);
        }
        return object;
    }

    // Appends the recipes below a value to found. The visited set belongs to the reader and lasts
    // across calls, so a node with an @id met in one document is not searched again in the next.
    void findRecipes(const QJsonValue& value, QList<QJsonObject>& found, int depth = 0) const
    {
        // Lists and objects each use up a level: in {"@graph": [{...}]} the outer object is at 0,
        // the list at 1 and the node at 2.
        if (depth > kMaxDepth)
            return;
        if (value.isArray()) {
            for (const QJsonValue& element : value.toArray())
                findRecipes(element, found, depth + 1);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject object = resolve(value);
        if (!firstVisit(object, m_searched))
            return;
        if (hasType(object, QLatin1StringView("Recipe"))) {
            // A recipe without an @id passes firstVisit each time, so a page that repeats it in
            // two blocks is caught here by comparing the whole objects. The search does not go on
            // inside a recipe.
            if (!found.contains(object))
                found << object;
            return;
        }
        for (const QJsonValue& member : object)
            findRecipes(member, found, depth + 1);
    }

    // Fills a WebRecipe from one recipe object. Missing members leave empty texts, empty lists or
    // unset nutrients instead of making the reading fail. The source is not set here;
    // readRecipePage decides it.
    WebRecipe read(const QJsonObject& recipe) const
    {
        WebRecipe web;
        web.title = text(recipe.value(QStringLiteral("name")));
        if (web.title.isEmpty())
            web.title = text(recipe.value(QStringLiteral("headline")));
        web.yield = yield(firstOf(recipe, {"recipeYield", "yield"}));
        web.prepTime = formatDuration(text(recipe.value(QStringLiteral("prepTime"))));
        web.cookTime = formatDuration(text(recipe.value(QStringLiteral("cookTime"))));
        web.totalTime = formatDuration(text(recipe.value(QStringLiteral("totalTime"))));
        web.categories = names(recipe.value(QStringLiteral("recipeCategory")));
        web.cuisines = names(recipe.value(QStringLiteral("recipeCuisine")));
        web.ingredients = ingredients(firstOf(recipe, {"recipeIngredient", "ingredients",
                                                       "ingredient"}));
        // Without this, a second read with the same reader would skip the steps that have an @id,
        // as they would still count as visited.
        m_readSteps.clear();
        readInstructions(firstOf(recipe, {"recipeInstructions", "instructions"}),
                         web.instructions, 0);
        // A section with a name but no steps is kept as a heading; only those with neither are
        // dropped.
        web.instructions.removeIf(
            [](const InstructionSection& s) { return s.steps.isEmpty() && s.name.isEmpty(); });
        web.nutrition = nutrition(resolve(recipe.value(QStringLiteral("nutrition"))));
        web.image = image(firstOf(recipe, {"image", "photo", "thumbnailUrl"}));
        web.author = author(recipe.value(QStringLiteral("author")));
        return web;
    }

    // The recipe's own address, when it names one.
    QString address(const QJsonObject& recipe) const
    {
        // The first key that leads to a web address wins. On a page opened from disk, a relative
        // address resolves to a file: address and is passed over. The fragment is cut, so a node
        // named by the page's address with "#recipe" added gives the page itself.
        for (const char* key : {"url", "mainEntityOfPage", "@id"}) {
            const QJsonValue value = recipe.value(QLatin1StringView(key));
            const QString candidate =
                value.isObject() ? value.toObject().value(kId).toString() : value.toString();
            const QUrl url = m_base.resolved(QUrl(candidate.trimmed()));
            if (url.scheme() == u"https" || url.scheme() == u"http")
                return url.adjusted(QUrl::RemoveFragment).toString();
        }
        return {};
    }

    QString absolute(const QString& address) const
    {
        // An empty reference resolves to the base address, so without this check a missing address
        // would turn into that of the page.
        if (address.isEmpty())
            return {};
        return m_base.resolved(QUrl(address)).toString();
    }

private:
    static QJsonValue firstOf(const QJsonObject& object, std::initializer_list<const char*> keys)
    {
        // An explicit null is passed over like a missing member, but an empty string or list
        // counts as present and ends the search for the other spellings.
        for (const char* key : keys) {
            const QJsonValue value = object.value(QLatin1StringView(key));
            if (!value.isUndefined() && !value.isNull())
                return value;
        }
        return {};
    }

    // The text of a value: a string cleaned, a number as written, an object by
    // its name, text or value, a list by its first element that has one.
    QString text(const QJsonValue& value) const
    {
        switch (value.type()) {
        case QJsonValue::String:
            return cleanText(value.toString());
        case QJsonValue::Double:
            return numberText(value.toDouble());
        case QJsonValue::Array:
            for (const QJsonValue& element : value.toArray()) {
                if (QString t = text(element); !t.isEmpty())
                    return t;
            }
            return {};
        case QJsonValue::Object: {
            const QJsonObject object = resolve(value);
            for (const char* key : {"name", "text", "@value"}) {
                const QJsonValue member = object.value(QLatin1StringView(key));
                // Only a string or number is followed, so the call below goes no deeper than one
                // level. A member that is itself an object or list is skipped and the next key
                // tried.
                if (member.isString() || member.isDouble())
                    return text(member);
            }
            return {};
        }
        default:
            return {};
        }
    }

    // Category and cuisine names: a list, or one text with names separated by
    // commas.
    QStringList names(const QJsonValue& value) const
    {
        QStringList result;
        // A single value is wrapped so that one loop serves both shapes; a missing one gives an
        // empty text and no name. ["Dessert, Cake", "Cake"] becomes "Dessert" and "Cake".
        const QJsonArray values = value.isArray() ? value.toArray() : QJsonArray{value};
        for (const QJsonValue& element : values) {
            for (const QString& name : text(element).split(u',')) {
                const QString trimmed = name.trimmed();
                if (!trimmed.isEmpty() && !result.contains(trimmed))
                    result << trimmed;
            }
        }
        return result;
    }

    // A list of yields ("4", "4 servings") is read by its most telling element:
    // the first that says more than a number.
    QString yield(const QJsonValue& value) const
    {
        if (!value.isArray())
            return text(value);
        QString first;
        for (const QJsonValue& element : value.toArray()) {
            const QString t = text(element);
            if (first.isEmpty())
                first = t;
            // For ["4", "4 servings"] the first element has no letter and is only remembered, and
            // the second is returned. For ["4", "6"] no element has a letter, so the result is
            // "4".
            if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }))
                return t;
        }
        return first;
    }

    QStringList ingredients(const QJsonValue& value) const
    {
        QStringList lines;
        if (value.isString()) {
            // One text for the whole list: a line each.
            lines = cleanLines(value.toString());
            return lines;
        }
        const QJsonArray values = value.isArray() ? value.toArray() : QJsonArray{value};
        for (const QJsonValue& element : values) {
            QString line;
            if (element.isObject()) {
                // An ingredient given as parts: amount and name.
                const QJsonObject object = resolve(element);
                const QString amount = text(object.value(QStringLiteral("amount")));
                const QString name = text(object.value(QStringLiteral("name")));
                // {"amount": "2 cups", "name": "flour"} becomes "2 cups flour". With neither part,
                // the object's general text is tried; with an amount alone, trimming removes the
                // joining space. Equal lines are kept, unlike in names, since an ingredient may be
                // listed twice.
                line = amount.isEmpty() ? (name.isEmpty() ? text(element) : name)
                                        : (amount + u' ' + name).trimmed();
            } else {
                line = text(element);
            }
            if (!line.isEmpty())
                lines << line;
        }
        return lines;
    }

    // Puts a step into the section opened last. Steps that come before any section get an unnamed
    // one, so a plain list of steps ends up as a single section without a name.
    static void addStep(QList<InstructionSection>& sections, const QString& step)
    {
        if (step.isEmpty())
            return;
        if (sections.isEmpty())
            sections.append(InstructionSection{});
        sections.last().steps << step;
    }

    // Walks strings, lists and objects in page order and adds to sections as it goes. The order of
    // the calls decides which section a step lands in, so nothing here may be reordered or
    // collected first.
    void readInstructions(const QJsonValue& value, QList<InstructionSection>& sections,
                          int depth) const
    {
        if (depth > kMaxDepth)
            return;
        switch (value.type()) {
        case QJsonValue::String:
            // One text: a step for every line or paragraph of it.
            for (const QString& line : cleanLines(value.toString()))
                addStep(sections, line);
            return;
        case QJsonValue::Array: {
            for (const QJsonValue& element : value.toArray()) {
                // A string inside a list is already one step and stays whole, while a lone string,
                // handled above, is split into lines.
                if (element.isString())
                    addStep(sections, cleanText(element.toString()));
                else
                    readInstructions(element, sections, depth + 1);
            }
            return;
        }
        case QJsonValue::Object:
            break;
        default:
            return;
        }
        const QJsonObject object = resolve(value);
        // Without this, a step that refers back to a node above it would be followed until the
        // depth limit, repeating its text on the way.
        if (!firstVisit(object, m_readSteps))
            return;
        const QJsonValue parts = object.value(QStringLiteral("itemListElement"));
        const bool section = hasType(object, QLatin1StringView("HowToSection"));
        if (section) {
            // The section has to be appended before its parts are read, because addStep writes to
            // the last one.
            sections.append(InstructionSection{text(object.value(QStringLiteral("name"))), {}});
            readInstructions(parts, sections, depth + 1);
            return;
        }
        // The order of the sources matters: text, then description, then the nested parts, and the
        // name last. {"name": "Mix", "text": "Stir well."} gives just "Stir well.", and a node
        // that has text of its own does not add its parts too.
        QString step = text(object.value(QStringLiteral("text")));
        if (step.isEmpty())
            step = text(object.value(QStringLiteral("description")));
        if (!step.isEmpty()) {
            addStep(sections, step);
            return;
        }
        if (!parts.isUndefined()) {
            readInstructions(parts, sections, depth + 1);
            return;
        }
        addStep(sections, text(object.value(QStringLiteral("name"))));
    }

    NutritionFacts nutrition(const QJsonObject& facts) const
    {
        // The position in this table is the index into NutritionFacts and the one nutrientAmount
        // picks its unit by. A new or moved row needs the same change there and in recipeToJson.
        static const std::array<std::initializer_list<const char*>, 8> keys = {{
            {"calories", "energy"},
            {"proteinContent", "protein"},
            {"fatContent", "fat"},
            {"saturatedFatContent", "saturatedFat"},
            {"carbohydrateContent", "carbohydrates", "carbohydrate"},
            {"fiberContent", "fiber", "fibre"},
            {"sodiumContent", "sodium"},
            {"cholesterolContent", "cholesterol"},
        }};
        NutritionFacts values;
        for (size_t i = 0; i < keys.size(); ++i) {
            const QJsonValue value = firstOf(facts, keys[i]);
            // A bare number is taken as it stands, without conversion. A text goes through
            // nutrientAmount, which may find no number and leave the nutrient unset, as a missing
            // member does.
            if (value.isDouble())
                values[i] = value.toDouble();
            else if (value.isString())
                values[i] = nutrientAmount(value.toString(), int(i));
        }
        return values;
    }

    QString image(const QJsonValue& value) const
    {
        if (value.isArray()) {
            for (const QJsonValue& element : value.toArray()) {
                if (QString address = image(element); !address.isEmpty())
                    return address;
            }
            return {};
        }
        if (value.isString())
            return absolute(cleanText(value.toString()));
        if (!value.isObject())
            return {};
        const QJsonObject object = resolve(value);
        for (const char* key : {"url", "contentUrl"}) {
            const QJsonValue address = object.value(QLatin1StringView(key));
            if (address.isString() && !address.toString().trimmed().isEmpty())
                return absolute(cleanText(address.toString()));
        }
        // The @id is the last resort and is used only if it looks like a web address, since an id
        // such as "#photo" merely names the node.
        const QString id = object.value(kId).toString();
        return id.startsWith(QLatin1StringView("http")) ? id : QString();
    }

    QString author(const QJsonValue& value) const
    {
        QStringList authors;
        const QJsonArray values = value.isArray() ? value.toArray() : QJsonArray{value};
        for (const QJsonValue& element : values) {
            const QString name = text(element);
            if (!name.isEmpty() && !authors.contains(name))
                authors << name;
        }
        return authors.join(QLatin1StringView(", "));
    }

    QUrl m_base;
    // Maps an @id to the first full node that carries it, across the values given to collectIds.
    QHash<QString, QJsonObject> m_ids;
    // The nodes the search for recipes and the reading of the steps looked into.
    mutable QSet<QString> m_searched;
    mutable QSet<QString> m_readSteps;
};

// The recipe to take when a page holds several: the first that lists
// ingredients, else the first.
const QJsonObject* chooseRecipe(const QList<QJsonObject>& recipes)
{
    // The result points into the given list, so the list must outlive it and stay unchanged
    // meanwhile. The test is for the member being present, not for it holding any lines.
    for (const QJsonObject& recipe : recipes) {
        if (recipe.contains(QStringLiteral("recipeIngredient")) ||
            recipe.contains(QStringLiteral("ingredients")) ||
            recipe.contains(QStringLiteral("ingredient")))
            return &recipe;
    }
    return recipes.isEmpty() ? nullptr : &recipes.first();
}

} // namespace

QStringList WebRecipe::steps() const
{
    // Joins the steps of the sections in their order; the section names are left out.
    QStringList all;
    for (const InstructionSection& section : instructions)
        all << section.steps;
    return all;
}

// Returns nothing when neither the JSON-LD nor the scanned items hold a recipe. The address serves
// both to resolve relative links and to choose the recipe's source.
std::optional<WebRecipe> readRecipePage(const QByteArray& bytes, const QUrl& address,
                                        const QByteArray& contentType)
{
    const QString html = decodePage(bytes, contentType);
    const PageScan scan = scanPage(html);

    RecipeReader reader(address);
    QList<QJsonValue> documents;
    for (const QStringView block : scan.jsonLd) {
        if (const auto document = parseBlock(block))
            documents << documentValue(*document);
    }
    // Two separate passes: a recipe in the first block may refer to an image or author in the
    // last, so the index has to be complete before the search.
    for (const QJsonValue& document : documents)
        reader.collectIds(document);
    QList<QJsonObject> recipes;
    for (const QJsonValue& document : documents)
        reader.findRecipes(document, recipes);
    if (recipes.isEmpty()) {
        for (const QJsonObject& item : scan.items) {
            reader.collectIds(item);
            reader.findRecipes(item, recipes);
        }
    }
    const QJsonObject* chosen = chooseRecipe(recipes);
    if (!chosen)
        return std::nullopt;

    WebRecipe recipe = reader.read(*chosen);
    if (recipe.title.isEmpty())
        recipe.title = !scan.ogTitle.isEmpty() ? scan.ogTitle : scan.title;
    // A page fetched from the web is named by the address it came from. For a saved page the
    // recipe's own address is tried, then the canonical link, and at last the file itself.
    if (address.scheme() == u"https" || address.scheme() == u"http") {
        recipe.source = address.toString();
    } else {
        recipe.source = reader.address(*chosen);
        if (recipe.source.isEmpty())
            recipe.source = reader.absolute(scan.canonical);
        // A relative canonical link resolves against the saved file to a file: address, which says
        // nothing of the origin; the plain local path is used instead.
        if (recipe.source.isEmpty() || recipe.source.startsWith(QLatin1StringView("file:")))
            recipe.source = address.isLocalFile() ? address.toLocalFile() : address.toString();
    }
    return recipe;
}

// Turns an ISO 8601 duration into words: "PT90M" is 5400 seconds and gives "1 hr 30 min". Text in
// another form, such as "30 minutes", is returned cleaned. A zero duration such as "PT0M" gives an
// empty text.
QString formatDuration(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    static const QRegularExpression iso(
        QStringLiteral("^P(?:([\\d.]+)Y)?(?:([\\d.]+)M)?(?:([\\d.]+)W)?(?:([\\d.]+)D)?"
                       "(?:T(?:([\\d.]+)H)?(?:([\\d.]+)M)?(?:([\\d.]+)S)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = iso.match(trimmed);
    // Each part of the pattern is optional, so a lone "P" matches too; the length check returns it
    // as text instead of an empty duration.
    if (!match.hasMatch() || trimmed.size() < 2)
        return cleanText(trimmed);
    auto part = [&](int n) { return match.captured(n).toDouble(); };
    // A year counts as 365 days and a month as 30. Parts that are absent are captured as empty and
    // count as 0.
    const double days = part(1) * 365 + part(2) * 30 + part(3) * 7 + part(4);
    const double seconds = part(5) * 3600 + part(6) * 60 + part(7);
    const long long wholeDays = std::llround(std::floor(days));
    // The fraction of a day moves into the seconds: "P0.5D" has 0 whole days and 43200 seconds,
    // giving "12 hr". Hours are not carried up into days, so "PT36H" stays "36 hr".
    long long restSeconds = std::llround(seconds + (days - double(wholeDays)) * 86400);
    // From one minute up, seconds are rounded to the nearest minute: 105 becomes 135 / 60 = 2
    // minutes, that is 120. Below that they are kept, so "PT45S" gives "45 sec".
    if (restSeconds >= 60)
        restSeconds = (restSeconds + 30) / 60 * 60; // whole minutes once there are minutes
    const long long hours = restSeconds / 3600;
    const long long minutes = restSeconds % 3600 / 60;
    const long long secs = restSeconds % 60;
    QStringList parts;
    if (wholeDays > 0)
        parts << QStringLiteral("%1 %2").arg(wholeDays).arg(wholeDays == 1 ? "day" : "days");
    if (hours > 0)
        parts << QStringLiteral("%1 hr").arg(hours);
    if (minutes > 0)
        parts << QStringLiteral("%1 min").arg(minutes);
    if (secs > 0)
        parts << QStringLiteral("%1 sec").arg(secs);
    return parts.join(u' ');
}

// Reads the first number of a text with the letters after it and converts it to the unit of the
// nutrient at index: kilocalories for 0, grams for 1 to 5, milligrams from 6 on. A number without
// a unit is taken to be in that unit already.
std::optional<double> nutrientAmount(QStringView text, int index)
{
    static const QRegularExpression amount(
        QStringLiteral("(\\d[\\d,]*(?:\\.\\d+)?|\\.\\d+)\\s*([a-zA-Z\\x{00b5}\\x{03bc}]*)"));
    const QRegularExpressionMatch match = amount.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    static const QRegularExpression thousands(QStringLiteral("^\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    // Commas are thousands marks only when groups of exactly three digits follow them: "1,200"
    // gives 1200, while "2,5" is read as 2.5. A number such as "1,2,3" becomes "1.2.3", fails to
    // convert and gives no value.
    if (thousands.match(number).hasMatch())
        number.remove(u',');
    else
        number.replace(u',', u'.');
    bool ok = false;
    double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QString unit = match.captured(2).toLower();
    // The micro sign and the Greek letter mu look alike but are different characters, so both
    // spellings are compared.
    const bool micro = unit == u"mcg" || unit == u"ug" || unit == u"\u00b5g" || unit == u"\u03bcg";
    if (index == 0) {
        // One kilocalorie is 4.184 kilojoules: "1046 kJ" gives 250.
        if (unit == u"kj")
            value /= 4.184;
    } else if (index >= 6) { // milligrams
        // A sodium content of "0.5 g" becomes 500, whereas for the gram nutrients below "500 mg"
        // becomes 0.5.
        if (unit == u"g")
            value *= 1000;
        else if (micro)
            value /= 1000;
    } else { // grams
        if (unit == u"mg")
            value /= 1000;
        else if (micro)
            value /= 1e6;
        else if (unit == u"kg")
            value *= 1000;
    }
    return value;
}

// Writes a recipe as one JSON object. Some keys differ from the member names: yield goes out as
// "servings" and cuisines as "style". Empty texts and lists are still written.
QJsonObject recipeToJson(const WebRecipe& recipe)
{
    QJsonArray sections;
    for (const InstructionSection& section : recipe.instructions) {
        sections.append(QJsonObject{{QStringLiteral("section"), section.name},
                                    {QStringLiteral("steps"),
                                     QJsonArray::fromStringList(section.steps)}});
    }
    static const char* const nutrientNames[8] = {"calories",     "protein", "fat",
                                                 "saturatedFat", "carbohydrate", "fiber",
                                                 "sodium",       "cholesterol"};
    QJsonObject nutrition;
    for (size_t i = 0; i < recipe.nutrition.size(); ++i) {
        // An unset nutrient is left out, so a reader can tell "not stated" from a stated 0.
        if (recipe.nutrition[i])
            nutrition.insert(QLatin1StringView(nutrientNames[i]), *recipe.nutrition[i]);
    }
    return QJsonObject{
        {QStringLiteral("title"), recipe.title},
        {QStringLiteral("servings"), recipe.yield},
        {QStringLiteral("prepTime"), recipe.prepTime},
        {QStringLiteral("cookTime"), recipe.cookTime},
        {QStringLiteral("totalTime"), recipe.totalTime},
        {QStringLiteral("category"), QJsonArray::fromStringList(recipe.categories)},
        {QStringLiteral("style"), QJsonArray::fromStringList(recipe.cuisines)},
        {QStringLiteral("ingredients"), QJsonArray::fromStringList(recipe.ingredients)},
        {QStringLiteral("instructions"), sections},
        {QStringLiteral("nutrition"), nutrition},
        {QStringLiteral("image"), recipe.image},
        {QStringLiteral("author"), recipe.author},
        {QStringLiteral("source"), recipe.source},
    };
}

} // namespace exchange::web
