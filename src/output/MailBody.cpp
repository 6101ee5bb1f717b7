/*
 * Turns a recipe into the text of a mail, either as plain lines ended by CR LF or as a piece of
 * HTML. Both forms run through the same sequence of title, yield, preparation, id, ingredients,
 * directions and figures, so a change to one usually needs its twin in the other. MailBodyBuilder
 * strings these texts together, and its batch flag decides whether a recipe replaces what was
 * gathered or follows it.
 */
#include "output/MailBody.h"

#include "editor/RecipeView.h"
#include "output/RecipeText.h"
#include "units/QuantityNotation.h"

namespace output {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A one-line text of the recipe: control characters (a line break in a title)
// become spaces so that they cannot break the body's lines.
QString oneLine(QString text)
{
    // Tabs fall below 0x20 as well, so a tab typed into a unit cannot shift the tab-separated
    // columns of an ingredient line.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return text;
}

QString escaped(const QString& text)
{
    return oneLine(text).toHtmlEscaped();
}

} // namespace

QString plainMailBody(const editor::RecipeView& recipe)
{
    QString body = kCrLf;
    body += oneLine(recipe.title) + kCrLf;
    body += oneLine(yieldLine(recipe.servingsText)) + kCrLf;
    body += oneLine(preparationLine(recipe)) + kCrLf;
    body += recipeIdLine(recipe.recipeId) + kCrLf + kCrLf + kCrLf;
    for (qsizetype i = 0; i < listedIngredientCount(recipe); ++i) {
        const units::IngredientRow& row = recipe.ingredients.at(i);
        body += oneLine(paddedQuantity(units::SpellOutFraction(row.quantity))) +
                QLatin1Char('\t') + oneLine(row.unit) + QLatin1Char('\t') + oneLine(row.words) +
                kCrLf;
    }
    body += kCrLf + kCrLf + kCrLf + kCrLf;
    // oneLine() would flatten the line breaks of the directions, so they go to WrapTextMail
    // instead.
    body += WrapTextMail(recipe.directions, false) + kCrLf + kCrLf;
    body += kCrLf + kCrLf;
    body += kEnergyPrefix + energyFigures(recipe.nutrition) + kCrLf;
    body += kNutrientPrefix + nutrientFigures(recipe.nutrition) + kCrLf + kCrLf;
    return body;
}

QString htmlMailBody(const editor::RecipeView& recipe)
{
    const QString br = QStringLiteral("<br>");
    QString body = QStringLiteral("&nbsp;</font><font SIZE=\"5\" color=\"#0000FF\"><p><u><b>") +
                   escaped(recipe.title) + QStringLiteral("</b></u></p></font><br>");
    body += escaped(yieldLine(recipe.servingsText)) + br;
    body += escaped(preparationLine(recipe)) + br;
    body += recipeIdLine(recipe.recipeId) + br + br + br;
    body += QStringLiteral("<p><font SIZE=\"2\"><br></font><font face=\"Tahoma\" size=\"2\">"
                           "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                           "style=\"border-collapse: collapse\" bordercolor=\"#0000FF\">");
    for (qsizetype i = 0; i < listedIngredientCount(recipe); ++i) {
        const units::IngredientRow& row = recipe.ingredients.at(i);
        // The width percentages set the columns here, so the quantity needs no paddedQuantity() as
        // in the plain text.
        body += QStringLiteral("<tr><td width=\"20%\">") +
                escaped(units::SpellOutFraction(row.quantity)) +
                QStringLiteral("</td><td width=\"15%\">") + escaped(row.unit) +
                QStringLiteral("</td><td width=\"65%\">") + escaped(row.words) +
                QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("</table></font> <br><br>");
    body += WrapTextMail(recipe.directions, true) + br + br;
    body += QStringLiteral("<i>") + kEnergyPrefix + energyFigures(recipe.nutrition) +
            QStringLiteral("</i><br>");
    body += QStringLiteral("<i>") + kNutrientPrefix + nutrientFigures(recipe.nutrition) +
            QStringLiteral("</i><hr><br>");
    return body;
}

QString mailBody(const editor::RecipeView& recipe, bool html)
{
    return html ? htmlMailBody(recipe) : plainMailBody(recipe);
}

void MailBodyBuilder::add(const editor::RecipeView& recipe, bool html)
{
    // Flag 0 clears on every call and stays 0. In a batch of three, the first call sees 1, clears
    // and moves to 2; the second and third see 2 and append. The flag then stays 2 until
    // setBatchFlag() is called.
    if (m_batchFlag == 0 || m_batchFlag == 1)
        m_body.clear();
    if (m_batchFlag == 1)
        m_batchFlag = 2;
    m_body += mailBody(recipe, html);
}

} // namespace output
