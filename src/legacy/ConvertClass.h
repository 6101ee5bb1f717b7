#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

#if defined(UPCASTER_LIBRARY)
#define UPCASTER_EXPORT Q_DECL_EXPORT
#else
#define UPCASTER_EXPORT Q_DECL_IMPORT
#endif

namespace core {
class Progress;
class Prompter;
} // namespace core

namespace legacy {

// The version-4 converter: turns a version-4 recipe database and its companion
// data file into a version-5 recipe database of the same name in the version-5
// install folder. A program loads the library, makes the class through
// CreateConvertClass() and calls ConvertFile once per database, one at a time.
// Nothing escapes a call: every failure is told in a message box of the
// library's own and answered with false.
class UPCASTER_EXPORT ConvertClass
{
public:
    ConvertClass();
    virtual ~ConvertClass();
    ConvertClass(const ConvertClass&) = delete;
    ConvertClass& operator=(const ConvertClass&) = delete;

    // True when every record was converted and the new database is complete.
    virtual bool ConvertFile(const QString& ConvertFileName);

    // Where messages go (the library's own message boxes by default) and where
    // the record loop shows how far it has got (nowhere by default).
    virtual void setPrompter(core::Prompter* prompter);
    virtual void setProgress(core::Progress* progress);

private:
    std::unique_ptr<core::Prompter> m_ownPrompter;
    core::Prompter* m_prompter;
    core::Progress* m_progress = nullptr;
};

} // namespace legacy

// The entry points a loading program resolves by name.
extern "C" {
UPCASTER_EXPORT legacy::ConvertClass* CreateConvertClass();
UPCASTER_EXPORT void DestroyConvertClass(legacy::ConvertClass* converter);
}
