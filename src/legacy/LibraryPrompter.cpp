/*
 * Shows messages in a box or on the error stream and answers questions without asking. inform()
 * does the showing and tests at each call whether a widget application runs. Yes-or-no questions
 * pass through it before their fixed refusal, while requests for text or a file name return no
 * value at once and show nothing.
 */
#include "legacy/LibraryPrompter.h"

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
bool widgetsRunning()
{
    // The cast gives null both when no application object exists and when the host runs one
    // without widgets; QMessageBox needs a QApplication in either case.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The box icon of each core::Icon, in the order of its values.
constexpr QMessageBox::Icon kBoxIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                           QMessageBox::Warning, QMessageBox::Critical,
                                           QMessageBox::Question};
#endif

void toErrorStream(QString text)
{
    // Message texts may hold CR LF, which a text-mode stream on Windows would write as CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

void LibraryPrompter::inform(const QString& text, const QString& title, core::Icon icon)
{
#if UPCASTER_MESSAGE_BOXES
    if (widgetsRunning()) {
        // The icon's value is the index, so a new core::Icon value needs its entry in kBoxIcons
        // too.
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

bool LibraryPrompter::confirm(const QString& text, const QString& title, core::Icon icon)
{
    inform(text, title, icon);
    return false;
}

core::Reply LibraryPrompter::ask(const QString& text, const QString& title, core::Icon icon)
{
    inform(text, title, icon);
    return core::Reply::No;
}

std::optional<QString> LibraryPrompter::input(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> LibraryPrompter::openFileName(const QString&, const QString&,
                                                     const QString&)
{
    return std::nullopt;
}

std::optional<QString> LibraryPrompter::saveFileName(const QString&, const QString&,
                                                     const QString&, const QString&, bool,
                                                     const QString&)
{
    return std::nullopt;
}

} // namespace legacy
