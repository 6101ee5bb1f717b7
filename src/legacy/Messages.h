#pragma once

#include <QString>

namespace legacy {

// What the converter tells its user.
inline const QString kConverterTitle = QStringLiteral("Recipe Converter");
inline const QString kVersion4Missing =
    QStringLiteral("Saporia Version 4 is not installed. Please Install it first.");
inline const QString kVersion5Missing =
    QStringLiteral("Saporia Version 5 is not installed. Please Install it first.");
inline const QString kMyRecipesRefused = QStringLiteral("MyRecipes cannot be converted!");
inline const QString kAlreadyVersion5 = QStringLiteral("This is a Version 5 file already!");
inline const QString kCannotInitialise = QStringLiteral("Unable to Initialise Conversion Program");

// The converter never replaces a database: the user moves it away first.
inline QString targetExistsText(const QString& target)
{
    return QStringLiteral("The recipe database ") + target +
           QStringLiteral(" exists already and is left as it is.\r\nMove or rename it, then "
                          "convert again.");
}

// Place label of a failure while the converted database's table is made.
inline const QString kCreatingLabel = QStringLiteral("Creating DRecipe");

} // namespace legacy
