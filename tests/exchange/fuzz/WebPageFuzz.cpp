#include "exchange/WebIngredients.h"
#include "exchange/WebRecipe.h"

#include <QByteArray>
#include <QUrl>
#include <cstddef>
#include <cstdint>

// Reads the bytes as a recipe page, and every ingredient line it finds as a
// grid row, as the importer does before it saves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray page(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QUrl address(QStringLiteral("https://fuzz.example/recipe/"));
    if (const auto recipe = exchange::web::readRecipePage(page, address))
        exchange::web::ingredientRows(recipe->ingredients, units::NotationSettings{});
    return 0;
}
