#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace core {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Reply { Yes, No, Cancel };

// Every question the program puts to the user goes through this interface: the
// program answers with message boxes and file dialogs, tests with a script.
// An empty title means the application's title.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void inform(const QString& text, const QString& title = {}, Icon icon = Icon::None) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString& text, const QString& title = {},
                         Icon icon = Icon::Question) = 0;
    // Yes/No question before a change that cannot be undone (deleting, moving,
    // replacing a file): No is the default button, so that a hurried Enter
    // changes nothing. True for Yes.
    virtual bool confirmDestructive(const QString& text, const QString& title = {},
                                    Icon icon = Icon::Question)
    {
        return confirm(text, title, icon);
    }
    // Yes/No/Cancel question.
    virtual Reply ask(const QString& text, const QString& title = {},
                      Icon icon = Icon::Question) = 0;
    // "Save changes?" with the buttons Save (Yes), Discard (No) and Cancel. A
    // prompter without such buttons asks Yes/No/Cancel.
    virtual Reply askSaveChanges(const QString& text, const QString& title = {})
    {
        return ask(text, title, Icon::Question);
    }
    // Input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& initial = {}) = 0;
    // File choice; nullopt when cancelled. `filter` as Qt file dialogs take it.
    virtual std::optional<QString> openFileName(const QString& title, const QString& folder,
                                                const QString& filter) = 0;
    // File choice that does not offer the files named in `hiddenNames` (file
    // names without folder, letter case ignored); nullopt when cancelled.
    virtual std::optional<QString> openFileNameHiding(const QString& title, const QString& folder,
                                                      const QString& filter,
                                                      const QStringList& hiddenNames)
    {
        (void)hiddenNames;
        return openFileName(title, folder, filter);
    }
    // Save dialog. A name typed without an extension gets `defaultSuffix` (when
    // given) before the dialog checks it, so that the overwrite question is
    // asked about the file that will be written.
    virtual std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                                const QString& presetName, const QString& filter,
                                                bool confirmOverwrite,
                                                const QString& defaultSuffix = {}) = 0;
    virtual void beep() = 0;
};

} // namespace core
