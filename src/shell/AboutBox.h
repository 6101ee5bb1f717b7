#pragma once

#include "shell/About.h"

#include <QDialog>
#include <QStringList>

namespace core {
class Prompter;
}

namespace shell {

// The About box `frmAbout`: title, version, description, disclaimer, the
// current database's recipe count, "OK" and "&System Info...", which starts the
// desktop's system-information tool or says that there is none.
class AboutBox final : public QDialog
{
    Q_OBJECT

public:
    // `toolFolders`: where the tool is looked for; empty: the folders of PATH.
    AboutBox(const AboutText& text, core::Prompter& prompter, QWidget* parent = nullptr,
             QStringList toolFolders = {});

    void showSystemInfo();

private:
    core::Prompter& m_prompter;
    QStringList m_toolFolders;
};

} // namespace shell
