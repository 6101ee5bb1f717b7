#pragma once

#include "editor/RecipeDraft.h"
#include "exchange/ImportDriver.h"
#include "exchange/LineReader.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

// Reads every recipe of the bytes as a file of the given kind, analysis
// included, as the importer does before it saves.
inline int readAllRecipes(const uint8_t* data, size_t size, exchange::ImportKind kind)
{
    static const core::EntryList categories = {{QStringLiteral("Breads"), 3},
                                                   {QStringLiteral("Imported"), 10},
                                                   {QStringLiteral("Soups"), 21}};
    static const core::EntryList styles = {{QStringLiteral("Italian"), 11},
                                               {QStringLiteral("NONE"), 30}};
    const exchange::AnalysisContext context{categories, styles};
    exchange::LineReader lines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    exchange::RecipeFileReader reader(lines, kind);
    std::optional<editor::RecipeDraft> draft;
    int recipes = 0;
    while (reader.next(draft, context)) {
        if (draft)
            ++recipes;
    }
    return recipes;
}
