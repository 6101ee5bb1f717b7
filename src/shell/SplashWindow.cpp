/*
 * Builds the whole splash in its constructor: a fixed-size window with a gradient behind four
 * labels, whose product name, platform line and alignment depend on the handheld kind.
 */
#include "shell/SplashWindow.h"

#include "core/ProgramVersion.h"
#include "core/Settings.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {

// With `CustomizeWindowHint` only the named decorations are asked for: a title, but no close
// button.
SplashWindow::SplashWindow(core::HandheldKind kind, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The style sheet below selects the window by this name; the two must change together or the
    // gradient is lost.
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Saporia Version 5"));
    // The size is fixed before the window is shown, so a caller can centre it by `rect()` straight
    // after construction.
    setFixedSize(520, 300);
    setStyleSheet(QStringLiteral("#frmSplash { background: qlineargradient(x1:0, y1:0, x2:0, "
                                 "y2:1, stop:0 #fff8e7, stop:1 #f0d9a8); }"));
    // Without this attribute a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);

    const bool standalone = kind == core::HandheldKind::Standalone;
    auto* product = new QLabel(standalone ? QStringLiteral("Saporia")
                                          : core::kProgramName,
                               this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    big.setPointSize(20);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version ") + core::programVersion().text(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // Any kind other than Pocket PC and Palm gets the Windows text.
    const QString handheld = kind == core::HandheldKind::PocketPC ? QStringLiteral("for Pocket PC")
                             : kind == core::HandheldKind::Palm   ? QStringLiteral("for Palm OS")
                                                                  : QStringLiteral("for Windows");
    auto* platform = new QLabel(handheld, this);
    platform->setObjectName(QStringLiteral("lblPlatform"));
    QFont mid = platform->font();
    mid.setPointSize(13);
    platform->setFont(mid);
    auto* legal = new QLabel(
        QStringLiteral("Copyright \u00a9 Saporia. This program is protected by copyright law."),
        this);
    legal->setObjectName(QStringLiteral("lblCopyright"));
    legal->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 24);
    // The standalone product name stands to the right, as the other labels do not.
    layout->addWidget(product, 0, standalone ? Qt::AlignRight : Qt::AlignLeft);
    layout->addWidget(platform);
    layout->addWidget(version);
    layout->addStretch();
    layout->addWidget(legal);
}

} // namespace shell
