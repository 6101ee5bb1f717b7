/*
 * Builds a prompter whose messages go through tell(), which picks a message box or the error
 * stream each time it is called.
 */
#include "legacy/LibraryPrompter.h"

#include "core/UnattendedPrompter.h"

#if UPCASTER_MESSAGE_BOXES
#include <QApplication>
#include <QMessageBox>
#else
#include <QCoreApplication>
#endif

#include <cstdio>

namespace legacy {

namespace {

#if UPCASTER_MESSAGE_BOXES
// Also false without an application object, as the cast of null gives null. A QMessageBox needs a
// QApplication, so a console program must not reach one.
bool widgetsRunning()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The box icon of each core::Icon, in the order of its values.
constexpr QMessageBox::Icon kBoxIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                           QMessageBox::Warning, QMessageBox::Critical,
                                           QMessageBox::Question};
#endif

void toErrorStream(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The fixed format keeps a percent sign in the text from being read as a conversion.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void tell(const QString& text, const QString& title, core::Icon icon)
{
#if UPCASTER_MESSAGE_BOXES
    if (widgetsRunning()) {
        // The icon's value is the index, so a new core::Icon needs its entry in kBoxIcons.
        QMessageBox box(kBoxIcons[int(icon)], title, text, QMessageBox::Ok);
        box.exec();
        return;
    }
#else
    Q_UNUSED(title)
    Q_UNUSED(icon)
#endif
    toErrorStream(text);
}

} // namespace

std::unique_ptr<core::Prompter> makeLibraryPrompter()
{
    return std::make_unique<core::UnattendedPrompter>(tell, core::Reply::No);
}

} // namespace legacy
