// upcaster: converts version-4 recipe databases into version-5 ones. The
// conversion lives in libupcaster, which this program loads at run time from
// beside itself, from ../lib, or from the version-5 install folder.

#include "core/Progress.h"
#include "core/Settings.h"
#include "legacy/ConvertClass.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Loads the conversion library at run time, gets a converter from its two exported functions and
// lets it convert the given files one after another. The application object comes first, because
// the library search needs the program's folder. Progress goes to the error stream and finished
// files to the output stream, each line flushed at once so that the two keep their order on a
// terminal.
void say(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Shows how far a long conversion has got, in steps of ten per cent, when the
// error stream is a terminal.
class ConsoleProgress final : public core::Progress
{
public:
    void start(int maximum) override
    {
        m_maximum = maximum;
        // No tenth equals -1, so the first advance is shown even at tenth 0.
        m_shown = -1;
    }
    void advance(int value) override
    {
        if (!isatty(fileno(stderr)) || m_maximum <= 0)
            return;
        // Widened to 64 bits so that the multiplication cannot overflow. With 230 recipes, 46
        // gives 460 / 230 = 2 and is shown, 47 to 68 also give 2 and stay silent, and 69 gives 3.
        const int tenth = int(qint64(value) * 10 / m_maximum);
        if (tenth == m_shown)
            return;
        m_shown = tenth;
        // The carriage return without a newline makes each count overwrite the one before.
        std::fprintf(stderr, "\r%d of %d recipes", value, m_maximum);
        std::fflush(stderr);
    }
    void finish() override
    {
        // Ends the overwritten line, but only if a count was shown; otherwise an empty line would
        // appear.
        if (m_shown >= 0 && isatty(fileno(stderr)))
            std::fprintf(stderr, "\n");
    }

private:
    int m_maximum = 0;
    int m_shown = -1;
};

// The candidate paths in the order they are tried; the install folder comes last, and only when
// the settings name one.
QStringList libraryPlaces()
{
    // The full file name: the bare name would find this program first.
    const QString file = QStringLiteral("libupcaster.so.%1").arg(UPCASTER_SOVERSION);
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Beside the program in the build tree, in the private library folder when installed.
    QStringList places{programFolder + QLatin1Char('/') + file,
                       programFolder + QStringLiteral("/" UPCASTER_INSTALLED_LIBS "/") + file,
                       programFolder + QStringLiteral("/../lib/") + file};
    const core::Settings settings;
    const QString install = settings.value(core::keys::Install);
    if (!install.isEmpty())
        places << core::joinPath(install, file);
    return places;
}

} // namespace

int main(int argc, char* argv[])
{
    bool windows = false;
    // Looked for in the raw arguments, because it decides which application object is made and
    // arguments() needs that object.
    for (int i = 1; i < argc; ++i)
        windows = windows || QByteArray(argv[i]) == "--windows";
    std::unique_ptr<QCoreApplication> application;
    // Message boxes are widgets and need a QApplication; the core application runs without a
    // display.
    if (windows)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);

    QStringList files = QCoreApplication::arguments().mid(1);
    files.removeAll(QStringLiteral("--windows"));
    if (files.isEmpty() || files.contains(QStringLiteral("--help"))) {
        say(stderr, QStringLiteral("usage: upcaster [--windows] VERSION4.mdb...\n"
                                   "Converts each version-4 recipe database into a version-5 one "
                                   "of the same name in the install folder.\n"
                                   "--windows shows the converter's messages in message boxes."));
        return 2;
    }

    QLibrary library;
    QStringList failures;
    // The first place that loads wins. The errors of the others are kept and shown only when no
    // place loads.
    for (const QString& place : libraryPlaces()) {
        library.setFileName(place);
        if (library.load())
            break;
        failures << library.errorString();
    }
    if (!library.isLoaded()) {
        say(stderr, QStringLiteral("The conversion library libupcaster could not be loaded:\n  ") +
                        failures.join(QStringLiteral("\n  ")));
        return 2;
    }
    using Create = legacy::ConvertClass* (*)();
    using Destroy = void (*)(legacy::ConvertClass*);
    const auto create = reinterpret_cast<Create>(library.resolve("CreateConvertClass"));
    const auto destroy = reinterpret_cast<Destroy>(library.resolve("DestroyConvertClass"));
    // Both functions must be found before a converter is made, since one made without its destroy
    // function could not be given back to the library.
    legacy::ConvertClass* converter = create && destroy ? create() : nullptr;
    if (!converter) {
        say(stderr, QStringLiteral("%1 has no converter in it.").arg(library.fileName()));
        return 2;
    }

    ConsoleProgress progress;
    // The converter is handed a pointer to this local object, which therefore has to live until
    // the converter is destroyed.
    converter->setProgress(&progress);
    int failed = 0;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        // A file that fails is counted and the next one is still tried; a single failure makes the
        // exit code 1.
        if (converter->ConvertFile(path))
            say(stdout, QStringLiteral("Converted ") + path);
        else
            ++failed;
    }
    destroy(converter);
    return failed == 0 ? 0 : 1;
}
