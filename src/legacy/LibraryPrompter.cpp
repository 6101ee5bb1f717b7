#include "legacy/LibraryPrompter.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace legacy {

namespace {

bool widgetsRunning()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The box icon of each core::Icon, in the order of its values.
constexpr QMessageBox::Icon kBoxIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                           QMessageBox::Warning, QMessageBox::Critical,
                                           QMessageBox::Question};

void toErrorStream(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

void LibraryPrompter::inform(const QString& text, const QString& title, core::Icon icon)
{
    if (!widgetsRunning()) {
        toErrorStream(text);
        return;
    }
    QMessageBox box(kBoxIcons[int(icon)], title, text, QMessageBox::Ok);
    box.exec();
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
