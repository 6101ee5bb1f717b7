/*
 * Builds the recipe databases that the benchmarks read, out of short word lists and a seeded
 * random generator. Each recipe is put together in memory from random picks and inserted as one
 * row; the rows share one transaction, and the title keys are written after the commit. Every pick
 * draws from the same generator in turn, so adding, removing or moving a draw changes the recipes
 * that follow it. The reported variant wraps this with a fixed file name, the shared password and
 * a printed time.
 */
#include "RecipeGenerator.h"

#include "store/Catalog.h"
#include "store/Connection.h"
#include "store/RecipeDatabase.h"
#include "store/TitleKeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <random>

namespace bench {

namespace {

// With 25 adjectives, 27 mains and 25 dishes there are 16,875 titles, so a database of 100,000
// recipes must repeat many. The browser benchmark searches for CRÈME, which these titles hold as
// Crème.
const QStringList kAdjectives = {
    "Spicy", "Creamy", "Rustic", "Grandma's", "Quick", "Smoky", "Golden", "Herbed", "Lemony",
    "Roasted", "Braised", "Crispy", "Tangy", "Sweet", "Hearty", "Summer", "Winter", "Garlic",
    "Honey", "Ginger", "Crème", "Château", "Jalapeño", "Nutty", "Zesty"};
const QStringList kMains = {
    "Chicken", "Beef", "Pork", "Salmon", "Tofu", "Lentil", "Mushroom", "Pumpkin", "Shrimp",
    "Lamb", "Potato", "Tomato", "Apple", "Chocolate", "Banana", "Carrot", "Spinach", "Rice",
    "Noodle", "Bean", "Cheese", "Egg", "Duck", "Cod", "Eggplant", "Cauliflower", "Pear"};
const QStringList kDishes = {
    "Soup", "Stew", "Pie", "Salad", "Curry", "Casserole", "Bake", "Risotto", "Tart", "Bread",
    "Muffins", "Stir-Fry", "Tacos", "Gratin", "Pudding", "Cake", "Chowder", "Skewers", "Pilaf",
    "Fritters", "Dumplings", "Lasagne", "Burgers", "Cookies", "Sorbet"};
// Each unit is padded to exactly two characters, because the food follows it with no separator;
// the all-blank entry stands for a line without a unit.
const QStringList kUnits = {"c ", "tb", "ts", "g ", "ml", "lb", "oz", "ea", "x ", "  ", "md",
                            "lg", "pn", "cn", "kg", "l "};
const QStringList kFoods = {
    "Flour", "Sugar", "Butter", "Olive oil", "Onion, chopped", "Garlic cloves, crushed", "Salt",
    "Black pepper", "Milk", "Eggs", "Chicken stock", "Tomatoes, diced", "Carrots, sliced",
    "Celery", "Parsley, chopped", "Cream", "Cheddar cheese, grated", "Baking powder", "Cinnamon",
    "Lemon juice", "Soy sauce", "Rice", "Potatoes, peeled", "Mushrooms, sliced", "Bay leaf",
    "Thyme", "Paprika", "Honey", "Vanilla", "Walnuts, chopped", "Red wine", "Coriander"};
const QStringList kSentences = {
    "Preheat the oven and grease a baking dish.", "Heat the oil in a large pan over a medium heat.",
    "Add the onion and garlic and cook until soft.", "Stir in the remaining ingredients.",
    "Bring to the boil, then simmer for twenty minutes.", "Season to taste with salt and pepper.",
    "Whisk the eggs with the milk until smooth.", "Fold in the flour a little at a time.",
    "Bake until golden and a skewer comes out clean.", "Leave to cool before serving.",
    "Garnish with fresh herbs and serve at once.", "Cover and chill for at least an hour."};

} // namespace

void generateRecipeDatabase(const QString& path, const QString& password, int count, unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](const QStringList& list) {
        return list[int(random() % unsigned(list.size()))];
    };
    // Both ends are included: between(10, 15) takes a remainder of 0 to 5 and adds 10.
    auto between = [&](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };

    store::createDatabaseFile(path, password);
    store::Connection db = store::Connection::open(path, password);
    store::Catalog(db).createTable(store::recipeTableDef(store::RecipeLayout::Standard));
    store::Transaction transaction(db);
    // Numbers run from 1 to count without gaps; the copy and editor benchmarks address recipes by
    // number and rely on that.
    for (int id = 1; id <= count; ++id) {
        const QString title = pick(kAdjectives) + QLatin1Char(' ') + pick(kMains) +
                              QLatin1Char(' ') + pick(kDishes);
        QString ingredients;
        const int lines = between(10, 15);
        for (int i = 0; i < lines; ++i) {
            // About one recipe in four opens with a heading, which takes the place of an
            // ingredient and counts toward the 10 to 15 lines. The draw happens only for the first
            // line.
            if (i == 0 && random() % 4 == 0) {
                ingredients += QStringLiteral("0~  *** For the base ***~");
                continue;
            }
            // A line reads amount, tilde, unit and food, tilde, such as "250~c Flour~". Amounts
            // are multiples of 5 from 5 to 400.
            ingredients += QString::number(between(1, 80) * 5) + QLatin1Char('~') + pick(kUnits) +
                           pick(kFoods) + QLatin1Char('~');
        }
        QString directions = QStringLiteral("!!");
        const int sentences = between(4, 8);
        for (int i = 0; i < sentences; ++i)
            directions += pick(kSentences) + QLatin1Char(' ');
        // The braced values are evaluated left to right, which fixes the order of their draws.
        // About one recipe in three gets an oven value, from 300 to 450 in tens, and about one in
        // 50 starts out marked with a plus in DL. The longest possible title has 31 characters, so
        // the cut at 60 changes nothing with the present words.
        db.execute(QStringLiteral(
                       "INSERT INTO CRecipe (RecipeID, Category, Title, Servings, Oven, PrepTime, "
                       "Style, Ingredients, Directions, DL, Fav, Ignore, ENERG_KCAL, PROTEIN, "
                       "TOT_LIPID, FA_SAT, carbohydrt, FIBER_TD, SODIUM, CHOLESTRL) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
                   {id, QString::number(between(21, 46)), title.left(60), between(1, 12),
                    random() % 3 == 0 ? between(30, 45) * 10 : 0,
                    QStringLiteral("%1 minutes").arg(between(2, 24) * 5),
                    QString::number(between(21, 46)), ingredients, directions.trimmed(),
                    random() % 50 == 0 ? QStringLiteral("+") : QStringLiteral(" "),
                    random() % 20 == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                    random() % 30 == 0 ? QStringLiteral("2") : QStringLiteral("0")});
    }
    transaction.commit();
    // The title keys, as the program writes them for the recipes it saves.
    store::prepareTitleKeys(db);
}

// The seed is left at its default, so equal counts give the same recipes. The printed time covers
// creating the file, the inserts and the title keys.
QString generateReportedDatabase(const QString& folder, int count)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Recipes.mdb"));
    QElapsedTimer timer;
    timer.start();
    generateRecipeDatabase(path, kBenchPassword, count);
    std::printf("generated %d recipes in %.0f ms\n", count, double(timer.nsecsElapsed()) / 1e6);
    return path;
}

} // namespace bench
