/*
 * Builds a modal dialog of fixed size from ready-made texts and starts a system-information tool
 * on request. The constructor creates the widgets, connects the two buttons and then nests the
 * layouts; OK closes the dialog, while the other button runs showSystemInfo() and leaves it open.
 * The widgets belong to the dialog and are deleted with it.
 */
#include "shell/AboutBox.h"

#include "core/Prompter.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

// The texts are used only during construction, but the prompter is kept by reference and must
// outlive the dialog.
AboutBox::AboutBox(const AboutText& text, core::Prompter& prompter, QWidget* parent,
                   QStringList toolFolders)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_prompter(prompter),
      m_toolFolders(std::move(toolFolders))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Companion"));
    setModal(true);

    QLabel* title = label(text.title, "lblTitle", this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    QLabel* version = label(text.version, "lblVersion", this);
    QLabel* description = label(text.description, "lblDescription", this);
    description->setVisible(text.showDescription);
    QLabel* recipes = label(text.recipeCount, "lblRecipes", this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QLabel* disclaimer = label(text.disclaimer, "lblDisclaimer", this);
    QFont small = disclaimer->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    disclaimer->setFont(small);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* info = new QPushButton(QStringLiteral("&System Info..."), this);
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this the button would become the default while it has the focus; now Enter stays
    // with OK.
    info->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(info, &QPushButton::clicked, this, &AboutBox::showSystemInfo);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(info);
    buttons->addStretch();
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addWidget(recipes);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addSpacing(12);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(disclaimer);
    // Wrapped labels have no natural width, so this sets how wide the dialog becomes. The
    // disclaimer needs it too, because a hidden description takes no part in the layout.
    for (QLabel* wide : {description, disclaimer})
        wide->setMinimumWidth(380);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::showSystemInfo()
{
    // Started on its own, with the arguments as a list: no shell reads them.
    const std::optional<SystemInfoTool> tool = findSystemInfoTool(m_toolFolders);
    // The tool is looked up at each click, so one installed meanwhile is found. A tool that is
    // missing and one that fails to start give the same message.
    if (!tool || !QProcess::startDetached(tool->program, tool->arguments))
        m_prompter.inform(kNoSystemInfo);
}

} // namespace shell
