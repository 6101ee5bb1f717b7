/*
 * Feeds HTML to the recipe reader and checks the recipe it finds, without any network. Most tests
 * wrap a piece of JSON with script(), pass the page to read() and compare single fields; others
 * call the helpers for text, durations and nutrient amounts directly. Tests about charsets and
 * stored pages go to readRecipePage with raw bytes, because read() would first encode the text as
 * UTF-8. The last part reads cut, damaged and very deep pages, where returning in time matters as
 * much as the result.
 */
#include "exchange/WebHtml.h"
#include "exchange/WebRecipe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace exchange::web;

namespace {

// Relative links are resolved against this address, and it is the expected source of a recipe
// whose page names no other.
const QUrl kAddress(QStringLiteral("https://food.example/recipes/soup/"));

std::optional<WebRecipe> read(const QString& html, const QUrl& address = kAddress)
{
    return readRecipePage(html.toUtf8(), address);
}

// The JSON is put in unescaped, so a case can pass broken JSON or a CDATA wrapper and the reader
// sees it exactly as written.
QString script(const QString& json)
{
    return QStringLiteral("<html><head><script type=\"application/ld+json\">") + json +
           QStringLiteral("</script></head><body><p>Hello</p></body></html>");
}

TEST(WebReader, FindsTheRecipeWhereverTheJsonPutsIt)
{
    // The name, ingredient and step must match the checks in the loop below, which are the same
    // for every form of page. Cases that change the type search for the word with its quotes, so
    // only the @type value is replaced, and they work on a copy.
    const QString recipe = QStringLiteral(
        R"({"@type":"Recipe","name":"Soup","recipeIngredient":["1 cup water"],
            "recipeInstructions":"Boil."})");
    // All these pages state the same soup, so a new form needs only a new entry. The reader has to
    // look inside lists, graphs and mainEntity, and follow an "@id" to the node that carries it. A
    // block that cannot be parsed must not stop the search: the good block after it still counts.
    // A stray comma or a raw line break inside a string is tolerated.
    const struct
    {
        const char* name;
        QString page;
    } cases[] = {
        {"object", script(recipe)},
        {"list", script("[{\"@type\":\"WebSite\",\"name\":\"Site\"}," + recipe + "]")},
        {"graph", script("{\"@context\":\"https://schema.org\",\"@graph\":[{\"@type\":\"WebPage\","
                         "\"name\":\"Page\"}," + recipe + "]}")},
        {"main entity", script("{\"@type\":\"WebPage\",\"mainEntity\":" + recipe + "}")},
        {"main entity by reference",
         script("{\"@graph\":[{\"@type\":\"WebPage\",\"mainEntity\":{\"@id\":\"#r\"}},"
                "{\"@id\":\"#r\",\"@type\":\"Recipe\",\"name\":\"Soup\","
                "\"recipeIngredient\":[\"1 cup water\"],\"recipeInstructions\":\"Boil.\"}]}")},
        {"type list", script(QString(recipe).replace("\"Recipe\"", "[\"Recipe\",\"NewsArticle\"]"))},
        {"full type address",
         script(QString(recipe).replace("\"Recipe\"", "\"http://schema.org/Recipe\""))},
        {"other blocks first",
         "<script type=\"application/ld+json\">{\"@type\":\"Organization\",\"name\":\"Org\"}"
         "</script>" + script(recipe)},
        {"broken block beside a good one",
         "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Broken</script>" +
             script(recipe)},
        {"comma before a bracket and a raw line break",
         script("{\"@type\":\"Recipe\",\"name\":\"Soup\",\"recipeIngredient\":[\"1 cup water\",],"
                "\"recipeInstructions\":\"Boil.\n\"}")},
        {"wrapped in CDATA", script("//<![CDATA[\n" + recipe + "\n//]]>")},
        {"microdata only",
         "<div itemscope itemtype=\"https://schema.org/Recipe\"><h1 itemprop=\"name\">Soup</h1>"
         "<ul><li itemprop=\"recipeIngredient\">1 cup water</li></ul>"
         "<div itemprop=\"recipeInstructions\"><p>Boil.</p></div></div>"},
        {"RDFa",
         "<div vocab=\"https://schema.org/\" typeof=\"Recipe\"><h1 property=\"name\">Soup</h1>"
         "<span property=\"schema:recipeIngredient\">1 cup water</span>"
         "<p property=\"recipeInstructions\">Boil.</p></div>"},
    };
    for (const auto& c : cases) {
        const auto found = read(c.page);
        // Ends the test at the first page without a recipe, as the lines below read through the
        // optional.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->title, "Soup") << c.name;
        EXPECT_EQ(found->ingredients, QStringList{"1 cup water"}) << c.name;
        EXPECT_EQ(found->steps(), QStringList{"Boil."}) << c.name;
    }
}

TEST(WebReader, PagesWithoutARecipeGiveNothing)
{
    // Covers an empty page, plain text, JSON of another type, JSON that cannot be parsed, and
    // microdata of another type. The last has a name, which shows that a name alone does not make
    // a recipe.
    for (const QString& page :
         {QString(), QStringLiteral("<html><body><p>Just text</p></body></html>"),
          script("{\"@type\":\"Article\",\"headline\":\"Tips\"}"), script("{not json at all"),
          QStringLiteral("<div itemscope itemtype=\"https://schema.org/Person\">"
                         "<span itemprop=\"name\">Ann</span></div>")})
        EXPECT_FALSE(read(page)) << page.toStdString();
}

TEST(WebReader, InstructionsInEveryForm)
{
    // Steps that belong to no section go into one with an empty name, and that section stands
    // first when named ones follow. A step's text wins over its name: "Mix" with "Mix it." gives
    // only "Mix it.", and the name serves when there is no text. Blank entries are dropped. A step
    // built from directions and tips is flattened, so each of them becomes a step of its own.
    const struct
    {
        const char* name;
        QString instructions;
        QList<InstructionSection> expected;
    } cases[] = {
        {"one text with lines", R"("Mix.\nBake.\n\nCool.")", {{"", {"Mix.", "Bake.", "Cool."}}}},
        {"html text", R"("<ol><li>Mix.</li><li>Bake <b>well</b>.</li></ol><p>Cool.</p>")",
         {{"", {"Mix.", "Bake well.", "Cool."}}}},
        {"list of texts", R"(["Mix.", "  Bake. ", ""])", {{"", {"Mix.", "Bake."}}}},
        {"steps", R"([{"@type":"HowToStep","name":"Mix","text":"Mix it."},
                      {"@type":"HowToStep","text":"Bake."}])",
         {{"", {"Mix it.", "Bake."}}}},
        {"step with only a name", R"([{"@type":"HowToStep","name":"Mix."}])", {{"", {"Mix."}}}},
        {"sections", R"([{"@type":"HowToSection","name":"Dough","itemListElement":[
                           {"@type":"HowToStep","text":"Knead."}]},
                         {"@type":"HowToSection","name":"Filling","itemListElement":[
                           {"@type":"HowToStep","text":"Stir."},{"@type":"HowToStep","text":"Fill."}]}])",
         {{"Dough", {"Knead."}}, {"Filling", {"Stir.", "Fill."}}}},
        {"steps before a section", R"(["Heat oven.",{"@type":"HowToSection","name":"Top",
                                       "itemListElement":["Sprinkle."]}])",
         {{"", {"Heat oven."}}, {"Top", {"Sprinkle."}}}},
        {"step made of directions", R"([{"@type":"HowToStep","itemListElement":[
                                         {"@type":"HowToDirection","text":"Mix."},
                                         {"@type":"HowToTip","text":"Do not overmix."}]}])",
         {{"", {"Mix.", "Do not overmix."}}}},
    };
    // The instructions are pasted in as a JSON value, so a plain text entry must bring its own
    // quotes. In the raw strings "\n" remains a JSON escape and turns into a line break only when
    // the JSON is parsed.
    for (const auto& c : cases) {
        const auto recipe = read(script(
            "{\"@type\":\"Recipe\",\"name\":\"R\",\"recipeInstructions\":" + c.instructions + "}"));
        ASSERT_TRUE(recipe) << c.name;
        EXPECT_EQ(recipe->instructions, c.expected) << c.name;
    }
}

TEST(WebReader, ValuesAreCleaned)
{
    // Some sites escape twice, so "&amp;amp;" has to end as a single "&". Tags that appear only
    // after decoding are removed as well, but "5 &lt; 6" keeps its sign because no tag follows.
    // Number 146 is a control character in Unicode; it is read as Windows-1252, where it is the
    // right single quote. An unknown entity stays as written.
    const struct
    {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"Mac &amp; Cheese", "Mac & Cheese"},
        {"Mac &amp;amp; Cheese", "Mac & Cheese"},
        {"Grandma&#039;s &quot;best&quot; pie", "Grandma's \"best\" pie"},
        {"Caf&eacute; &#x2014; na&iuml;ve", "Caf\u00e9 \u2014 na\u00efve"},
        {"1 &frac12; cups", "1 \u00bd cups"},
        {"it&#146;s", "it\u2019s"},
        {"<a href=\"/x\">2 cups</a> <strong>flour</strong>", "2 cups flour"},
        {"&lt;b&gt;bold&lt;/b&gt; text", "bold text"},
        {"  many \t spaces\u00a0here  ", "many spaces here"},
        {"AT&T &unknown; & done", "AT&T &unknown; & done"},
        {"5 &lt; 6", "5 < 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.clean)) << c.raw;
}

TEST(WebReader, FieldsOfARecipe)
{
    // Several values come in less usual shapes: a yield given twice, categories in one text split
    // at the comma, the older key "ingredients", a picture as an object with a relative address,
    // and two authors.
    const auto recipe = read(script(QStringLiteral(R"({
        "@context": "https://schema.org", "@type": "Recipe", "name": "Stew",
        "recipeYield": ["6", "6 bowls"], "prepTime": "PT20M", "cookTime": "PT2H30M",
        "totalTime": "P0DT2H50M", "recipeCategory": "Main Dishes, Soups",
        "recipeCuisine": ["Irish"], "ingredients": ["1 kg beef"],
        "image": {"@type": "ImageObject", "url": "/img/stew.jpg"},
        "author": [{"@type": "Person", "name": "Ann"}, {"@type": "Person", "name": "Bo"}],
        "nutrition": {"@type": "NutritionInformation", "calories": "1,200 kJ",
                      "proteinContent": "30 g", "sodiumContent": "1.2 g",
                      "cholesterolContent": "85 mg", "fiberContent": "500 mg",
                      "fatContent": 12}
    })")));
    ASSERT_TRUE(recipe);
    // Of "6" and "6 bowls" the one that says more is kept.
    EXPECT_EQ(recipe->yield, "6 bowls");
    EXPECT_EQ(recipe->prepTime, "20 min");
    EXPECT_EQ(recipe->cookTime, "2 hr 30 min");
    // The zero days of "P0DT2H50M" leave no trace in the text.
    EXPECT_EQ(recipe->totalTime, "2 hr 50 min");
    EXPECT_EQ(recipe->categories, (QStringList{"Main Dishes", "Soups"}));
    EXPECT_EQ(recipe->cuisines, QStringList{"Irish"});
    EXPECT_EQ(recipe->ingredients, QStringList{"1 kg beef"});
    EXPECT_EQ(recipe->image, "https://food.example/img/stew.jpg");
    EXPECT_EQ(recipe->author, "Ann, Bo");
    EXPECT_EQ(recipe->source, kAddress.toString());
    // Index 0 is in kilocalories: "1,200 kJ" is read as 1200, and 1200 / 4.184 is about 286.8. The
    // division is why a tolerance is used here.
    EXPECT_NEAR(*recipe->nutrition[0], 1200 / 4.184, 0.01);
    EXPECT_DOUBLE_EQ(*recipe->nutrition[1], 30);
    // The fat content is a JSON number without a unit and is taken as it stands.
    EXPECT_DOUBLE_EQ(*recipe->nutrition[2], 12);
    // A nutrient the page does not state stays empty, which is different from zero.
    EXPECT_FALSE(recipe->nutrition[3]);
    // Fiber is kept in grams, so 500 mg becomes 0.5, while sodium at index 6 is kept in
    // milligrams, so 1.2 g becomes 1200.
    EXPECT_DOUBLE_EQ(*recipe->nutrition[5], 0.5);
    EXPECT_DOUBLE_EQ(*recipe->nutrition[6], 1200);
    EXPECT_DOUBLE_EQ(*recipe->nutrition[7], 85);
}

TEST(WebReader, AuthorAndPictureThroughReferences)
{
    // The recipe holds only "@id" references, and the nodes they name stand beside it in the
    // graph. Without following them, author and picture would have no name and no address.
    const auto recipe = read(script(QStringLiteral(R"({"@graph":[
        {"@type":"Person","@id":"#p","name":"Cleo"},
        {"@type":"ImageObject","@id":"#i","url":"https://cdn.example/a.jpg"},
        {"@type":"Recipe","name":"Tart","author":{"@id":"#p"},"image":{"@id":"#i"}}]})")));
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->author, "Cleo");
    EXPECT_EQ(recipe->image, "https://cdn.example/a.jpg");
}

TEST(WebReader, ASavedPageNamesItsOwnAddress)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/saved/page.html"));
    const auto withUrl = read(script(R"({"@type":"Recipe","name":"A","url":"https://a.example/r"})"),
                              file);
    ASSERT_TRUE(withUrl);
    EXPECT_EQ(withUrl->source, "https://a.example/r");
    const auto canonical = read(
        "<link rel=\"canonical\" href=\"https://b.example/r\">" + script(R"({"@type":"Recipe","name":"B"})"),
        file);
    ASSERT_TRUE(canonical);
    EXPECT_EQ(canonical->source, "https://b.example/r");
    const auto none = read(script(R"({"@type":"Recipe","name":"C"})"), file);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->source, "/tmp/saved/page.html");
}

TEST(WebReader, TitleFallsBackToThePage)
{
    // The recipe has no name but does have an ingredient, and that is enough to count as one. The
    // page title is cleaned like any other value, so its entity is decoded.
    const auto recipe = read(QStringLiteral("<title>Page &amp; Title</title>") +
                             script(R"({"@type":"Recipe","recipeIngredient":["salt"]})"));
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->title, "Page & Title");
}

TEST(WebReader, Durations)
{
    // Minutes carry over into hours, so 90 minutes read "1 hr 30 min", but hours do not carry into
    // days: "PT36H" stays "36 hr". A fraction of an hour becomes minutes, 1.5 hours being 1 hour
    // 30. A duration of zero gives an empty text, and text that is no ISO duration comes back
    // unchanged.
    const struct
    {
        const char* iso;
        const char* text;
    } cases[] = {
        {"PT1H15M", "1 hr 15 min"}, {"PT90M", "1 hr 30 min"}, {"PT45M", "45 min"},
        {"P0DT1H", "1 hr"},          {"P1DT2H", "1 day 2 hr"}, {"PT1.5H", "1 hr 30 min"},
        {"PT30S", "30 sec"},         {"PT0M", ""},             {"PT0S", ""},
        {"pt10m", "10 min"},         {"PT36H", "36 hr"},       {"P2D", "2 days"},
        {"about an hour", "about an hour"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDuration(QString::fromUtf8(c.iso)), QString::fromUtf8(c.text)) << c.iso;
}

TEST(WebReader, NutrientAmounts)
{
    // The index chooses the unit of the result. At index 0, 418.4 kJ / 4.184 gives 100 kcal; at
    // index 6, 0.3 g gives 300 mg; at index 7, 40 mcg gives 0.04 mg. A comma is read by what
    // follows it: "2,5" is 2.5, but "1,234" with three digits is 1234. Text without a number gives
    // no value.
    const struct
    {
        const char* text;
        int index;
        std::optional<double> value;
    } cases[] = {
        {"240 kcal", 0, 240},      {"240 calories", 0, 240}, {"418.4 kJ", 0, 100},
        {"12g", 1, 12},            {"2,5 g", 2, 2.5},        {"1,234 mg", 6, 1234},
        {"0.3 g", 6, 300},         {"500 mg", 5, 0.5},       {"40 mcg", 7, 0.04},
        {"about 7", 4, 7},         {"none", 3, std::nullopt}, {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = nutrientAmount(QString::fromUtf8(c.text), c.index);
        // Both sides must agree on having a value before either is read; after this check, testing
        // one of them is enough.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_NEAR(*value, *c.value, 1e-9) << c.text;
        }
    }
}

TEST(WebReader, MicrodataElementsLeftOpenAndValuesFromAttributes)
{
    // The list items and paragraphs have no end tags, so the next one of the same kind, or the end
    // of the parent, must close them. Otherwise "1 cup flour" would swallow the egg. The closing
    // div also ends the recipe, which keeps the comment paragraph out of the last step.
    const auto recipe = read(QStringLiteral(
        "<div itemscope itemtype=\"http://schema.org/Recipe\">"
        "<meta itemprop=\"name\" content=\"Pancakes &amp; Syrup\">"
        "<img itemprop=\"image\" src=\"/p.jpg\">"
        "<time itemprop=\"cookTime\" datetime=\"PT10M\">ten minutes</time>"
        "<a href=\"/ann\" itemprop=\"author\">Ann</a>"
        "<ul><li itemprop=\"recipeIngredient\">1 cup flour<li itemprop=\"recipeIngredient\">1 egg"
        "</ul><p itemprop=\"recipeInstructions\">Whisk.<p itemprop=\"recipeInstructions\">Fry."
        "</div><p>Comments: 2 cups of love</p>"));
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->title, "Pancakes & Syrup");
    // For meta, img and time the value comes from an attribute, with the picture's address
    // completed from the page's.
    EXPECT_EQ(recipe->image, "https://food.example/p.jpg");
    EXPECT_EQ(recipe->cookTime, "10 min");
    // The link's text is the author, not its href.
    EXPECT_EQ(recipe->author, "Ann");
    EXPECT_EQ(recipe->ingredients, (QStringList{"1 cup flour", "1 egg"}));
    EXPECT_EQ(recipe->steps(), (QStringList{"Whisk.", "Fry."}));
}

TEST(WebReader, PageTextInOtherCharsets)
{
    // The last word is split into two literals because a hex escape takes in all hex digits after
    // it: "\xe9" directly followed by "e" would be read as one longer number.
    const QByteArray latin1 =
        "<html><head><meta charset=\"iso-8859-1\"></head><body>"
        "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Cr\xe8me br\xfbl\xe9"
        "e\"}</script></body></html>";
    const auto recipe = readRecipePage(latin1, kAddress);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->title, QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e"));
    // Bytes that are not UTF-8 and a page that says nothing of its charset.
    const auto undeclared = readRecipePage(
        "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Jalape\xf1o\"}"
        "</script>",
        kAddress);
    ASSERT_TRUE(undeclared);
    EXPECT_EQ(undeclared->title, QString::fromUtf8("Jalape\u00f1o"));
    // Here the charset comes from the content type given beside the bytes: C3 A9 is one letter in
    // UTF-8 and would be two in Latin-1.
    EXPECT_EQ(decodePage("caf\xc3\xa9", "text/html; charset=UTF-8"), QString::fromUtf8("caf\u00e9"));
}

// The pages of the webpages folder, each in a way recipe sites publish their
// data, read exactly as their data states title, ingredient lines and steps.
TEST(WebReader, PublishedPages)
{
    // The macro must expand to a string literal, since QStringLiteral accepts nothing else.
    const QDir folder(QStringLiteral(ZESTRA_WEBPAGES_DIR));
    QFile expectedFile(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    // Each key is a file name in the folder, and its value holds the title, ingredients and steps
    // expected from that page.
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
    // JSON that fails to parse gives an empty object, and the loop would then pass without reading
    // a page. The lower bound prevents that.
    ASSERT_GE(expected.size(), 30);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QFile page(folder.filePath(it.key()));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << it.key().toStdString();
        const auto recipe = readRecipePage(page.readAll(), kAddress);
        ASSERT_TRUE(recipe) << it.key().toStdString();
        // A key left out of the expected data reads as an empty text or list, so the recipe must
        // then have nothing there either.
        const QJsonObject want = it.value().toObject();
        EXPECT_EQ(recipe->title, want.value("title").toString()) << it.key().toStdString();
        QStringList ingredients, steps;
        for (const QJsonValue& v : want.value("ingredients").toArray())
            ingredients << v.toString();
        for (const QJsonValue& v : want.value("steps").toArray())
            steps << v.toString();
        EXPECT_EQ(recipe->ingredients, ingredients) << it.key().toStdString();
        EXPECT_EQ(recipe->steps(), steps) << it.key().toStdString();
    }
    // This page is named directly, as the loop expects a recipe from every page it reads.
    QFile none(folder.filePath(QStringLiteral("none-no-recipe.html")));
    ASSERT_TRUE(none.open(QIODevice::ReadOnly));
    EXPECT_FALSE(readRecipePage(none.readAll(), kAddress));
}

} // namespace

namespace {

// Cut and damaged pages, and pages built to make a reader slow, are read without
// a crash and in little time.
const QByteArray kNestedUnderTwoNames =
    QByteArray("<div itemscope itemtype=\"http://schema.org/Recipe\">"
               "<meta itemprop=\"name\" content=\"Stew\">") +
    QByteArray("<div itemprop=\"recipeInstructions step\" itemscope itemtype=\"HowToStep\">"
               "<span itemprop=\"text\">Stir.</span>")
        .repeated(40);

// Nodes of the page's data that name themselves, ten times over, in the page's
// graph and in the recipe's steps.
const QByteArray kReferencesInCircles = [] {
    // Ten members that each point to "#a". Inside node "#a" they point back to their owner, so
    // replacing every reference by its node would multiply the work by ten at each level and never
    // end.
    QByteArray self;
    for (int i = 0; i < 10; ++i)
        self += "\"m" + QByteArray::number(i) + "\": {\"@id\": \"#a\"}, ";
    // Each piece ends in a comma, so whatever uses it must put one more element after it to keep
    // the JSON valid.
    const QByteArray section = QByteArray("{\"@id\": \"#s\"}, ").repeated(10);
    // The section "#s" lists itself ten times before "Simmer.", and the recipe lists "#s" ten
    // times before "Serve.".
    return "<script type=\"application/ld+json\">{\"@graph\": [{" + self +
           "\"@id\": \"#a\"}, {\"@type\": \"Recipe\", \"name\": \"Soup\", "
           "\"recipeInstructions\": [" + section + "\"Serve.\"]}, {\"@id\": \"#s\", "
           "\"@type\": \"HowToSection\", \"itemListElement\": [" + section +
           "\"Simmer.\"]}, {" + self + "\"@id\": \"#b\"}]}</script>";
}();

TEST(WebReader, DamagedAndHostilePages)
{
    const QDir folder(QStringLiteral(ZESTRA_WEBPAGES_DIR));
    for (const QString& name : {QStringLiteral("03-graph.html"), QStringLiteral("13-microdata.html"),
                                QStringLiteral("17-rdfa.html")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.readAll();
        // Cutting at every 97th byte samples the page without trying each length. As 97 and 10
        // share no factor, ten cuts in a row use all ten characters below: cut 0 writes "<", cut
        // 97 writes "[" and cut 194 writes "&". The results are ignored, because only returning
        // matters here.
        for (qsizetype cut = 0; cut < page.size(); cut += 97) {
            readRecipePage(page.left(cut), kAddress);
            // A fresh copy each time, so every trial has exactly one changed byte.
            QByteArray damaged = page;
            damaged[cut] = "<>\"'&{}[]/"[cut % 10];
            readRecipePage(damaged, kAddress);
        }
    }
    QElapsedTimer timer;
    // Started after the file loop, so the limit covers only the built pages.
    timer.start();
    // Each page repeats one costly pattern: deep nesting, end tags that match nothing, tags or
    // entities never finished, brackets thousands deep. Work that grows with the square of the
    // length, or one call per level on the stack, would show up here.
    const QByteArray hostile[] = {
        QByteArray("<div itemscope itemtype=\"http://schema.org/Recipe\">") +
            QByteArray("<div itemprop=\"recipeInstructions\" itemscope>").repeated(5000) +
            QByteArray("</span>").repeated(20000),
        QByteArray("<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"") +
            QByteArray("<a").repeated(200000) + "\"}</script>",
        QByteArray("<script type=\"application/ld+json\">") + QByteArray("[").repeated(5000) +
            QByteArray("]").repeated(5000) + "</script>",
        QByteArray("<p itemscope itemtype=\"Recipe\"><li>").repeated(20000),
        QByteArray("&#x").repeated(100000) + QByteArray("&amp;").repeated(100000),
        // Items left open inside each other, each under two names: every level
        // doubles the objects the item would be written as.
        kNestedUnderTwoNames,
        kReferencesInCircles,
    };
    for (const QByteArray& page : hostile)
        readRecipePage(page, kAddress);
    // The ten seconds are for all the pages together, not for each.
    EXPECT_LT(timer.elapsed(), 10000);
    // Forty levels under two names each would mean 2^40 objects, about a million million, if every
    // level were written out twice. The recipe must still be found.
    const auto nested = readRecipePage(kNestedUnderTwoNames, kAddress);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->title, "Stew");
    // value(0) gives an empty string when there are no steps, so the check fails cleanly instead
    // of reading past the list.
    EXPECT_EQ(nested->steps().value(0), "Stir.");
    const auto circles = readRecipePage(kReferencesInCircles, kAddress);
    ASSERT_TRUE(circles);
    EXPECT_EQ(circles->title, "Soup");
    // Each section adds its step once: the references back to itself and the nine repeats in the
    // recipe add nothing, and the order of the page is kept.
    EXPECT_EQ(circles->steps(), (QStringList{"Simmer.", "Serve."}));
}

} // namespace
