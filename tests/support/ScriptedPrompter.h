/*
 * Plays the user's part in tests, so code that asks questions can run without a window. Each call
 * goes through the same steps: it records what would be shown, throws if a failure is scripted for
 * its kind, and otherwise takes the next answer from the front of the matching queue. A test fills
 * the queues before it runs the code and reads `shown` afterwards.
 */
#pragma once

#include "core/ErrorReport.h"
#include "core/Prompter.h"

#include <QStringList>
#include <deque>
#include <variant>

// A Prompter that records every question and answers from a script given in
// advance. An unscripted question answers No / Cancel / nothing. A scripted
// failure makes the next question of one kind throw instead, as a failure deep
// inside a handler would.
class ScriptedPrompter : public core::Prompter
{
public:
    // The number carried by the scripted error, public so that a test can look for it in what the
    // code reports.
    static constexpr long kScriptedFailure = 3146;
    struct Shown
    {
        QString kind; // "inform", "confirm", "ask", "input", "open", "save", "beep"
        // For file dialogs this is the folder and filter, with the preset name between them for a
        // save, joined by "|".
        QString text;
        QString title;
        core::Icon icon = core::Icon::None;
        bool noByDefault = false; // a confirmation whose default button is No
    };

    // Shared by confirm and confirmDestructive, so answers must be queued in the order in which
    // the two are called.
    std::deque<bool> confirms;
    std::deque<core::Reply> replies;
    // An entry without a value gives the same answer as an empty queue but uses up a turn, so a
    // test can script "nothing" first and a text second.
    std::deque<std::optional<QString>> inputs;
    // Open and save dialogs draw from this one queue, in the order of the calls.
    std::deque<std::optional<QString>> files;
    std::vector<Shown> shown;
    QString failAt; // "inform", "confirm", "beep", ...: that question throws, once
    // Gets an entry for every save dialog, an empty one if no suffix was given, so it stays in
    // step with the "save" entries of `shown`.
    QStringList saveSuffixes; // the default suffix of each save dialog
    // Replaced by each call of openFileNameHiding; a plain openFileName leaves it as it was.
    QStringList hiddenFiles;  // the names the last open dialog did not offer

    void inform(const QString& text, const QString& title, core::Icon icon) override
    {
        // Recorded before the possible throw, so a test still sees the question that failed.
        shown.push_back({QStringLiteral("inform"), text, title, icon});
        failIfScripted(QStringLiteral("inform"));
    }
    bool confirm(const QString& text, const QString& title, core::Icon icon) override
    {
        shown.push_back({QStringLiteral("confirm"), text, title, icon});
        failIfScripted(QStringLiteral("confirm"));
        return pop(confirms, false);
    }
    bool confirmDestructive(const QString& text, const QString& title, core::Icon icon) override
    {
        // The kind stays "confirm", so one `failAt` value covers both confirmations; only the last
        // flag tells them apart.
        shown.push_back({QStringLiteral("confirm"), text, title, icon, true});
        failIfScripted(QStringLiteral("confirm"));
        return pop(confirms, false);
    }
    core::Reply ask(const QString& text, const QString& title, core::Icon icon) override
    {
        shown.push_back({QStringLiteral("ask"), text, title, icon});
        failIfScripted(QStringLiteral("ask"));
        return pop(replies, core::Reply::Cancel);
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override
    {
        // The initial text is not recorded, so a test cannot check it here.
        shown.push_back({QStringLiteral("input"), prompt, title, core::Icon::None});
        failIfScripted(QStringLiteral("input"));
        (void)initial;
        return pop(inputs, std::optional<QString>());
    }
    std::optional<QString> openFileName(const QString& title, const QString& folder,
                                        const QString& filter) override
    {
        shown.push_back({QStringLiteral("open"), folder + QLatin1Char('|') + filter, title,
                         core::Icon::None});
        failIfScripted(QStringLiteral("open"));
        return pop(files, std::optional<QString>());
    }
    std::optional<QString> openFileNameHiding(const QString& title, const QString& folder,
                                              const QString& filter,
                                              const QStringList& hiddenNames) override
    {
        hiddenFiles = hiddenNames;
        // Leaves recording, failing and answering to openFileName, so the dialog appears once in
        // `shown`, as an "open".
        return openFileName(title, folder, filter);
    }
    std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                        const QString& presetName, const QString& filter,
                                        bool confirmOverwrite,
                                        const QString& defaultSuffix = {}) override
    {
        (void)confirmOverwrite;
        saveSuffixes << defaultSuffix;
        shown.push_back({QStringLiteral("save"),
                         folder + QLatin1Char('|') + presetName + QLatin1Char('|') + filter, title,
                         core::Icon::None});
        failIfScripted(QStringLiteral("save"));
        return pop(files, std::optional<QString>());
    }
    void beep() override
    {
        shown.push_back({QStringLiteral("beep"), {}, {}, core::Icon::None});
        failIfScripted(QStringLiteral("beep"));
    }

    // Every kind is included: a beep adds an empty string, so an inform of "a" and a beep give
    // {"a", ""}.
    QStringList texts() const
    {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }

private:
    void failIfScripted(const QString& kind)
    {
        // An empty `failAt` matches no kind, so nothing fails unless a test asks for it.
        if (failAt != kind)
            return;
        // Cleared before the throw, so a handler that reports the error with the same kind of
        // question gets through instead of failing again.
        failAt.clear();
        throw core::NumberedError(kScriptedFailure, QStringLiteral("Scripted failure"));
    }

// GCC 12 reports a false "maybe uninitialized" for moving a std::optional<QString>.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    template <typename T>
    static T pop(std::deque<T>& queue, T fallback)
    {
        // Running out of answers is no error; each caller passes the reply that stands for
        // refusing or giving nothing.
        if (queue.empty())
            return fallback;
        // Copied out first, because pop_front() destroys the element.
        T value = queue.front();
        queue.pop_front();
        return value;
    }
#pragma GCC diagnostic pop
};
