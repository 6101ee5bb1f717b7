#pragma once

#include <QList>
#include <QString>

namespace editor {
struct RecipeView;
}

namespace output {

// The mailed text of one recipe: plain text (tab-separated ingredient lines)
// or HTML (a title banner and a three-column ingredient table). Every text
// of the recipe goes into the HTML body escaped, so that a title or direction
// holding "<" or "&" shows as typed and cannot add markup.
QString plainMailBody(const editor::RecipeView& recipe);
QString htmlMailBody(const editor::RecipeView& recipe);
QString mailBody(const editor::RecipeView& recipe, bool html);

// The mail body built up recipe after recipe, as the detail form holds it
// between the recipes of a batch. The batch flag decides when it starts
// afresh: a single mail (0) and the first recipe of a batch (1, which then
// becomes 2) start from an empty body; later recipes (2) are appended.
class MailBodyBuilder
{
public:
    void setBatchFlag(int flag) { m_batchFlag = flag; }
    int batchFlag() const { return m_batchFlag; }

    void add(const editor::RecipeView& recipe, bool html);
    void clear() { m_body.clear(); }
    const QString& body() const { return m_body; }

private:
    int m_batchFlag = 0;
    QString m_body;
};

} // namespace output
