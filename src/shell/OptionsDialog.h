#pragma once

#include "shell/Options.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace core {
class Prompter;
class Settings;
struct AppState;
} // namespace core

namespace shell {

// The Options dialog `frmOptions`: the display settings on four tabs and the
// PC number. "&Apply" and "OK" put the display settings into the program's
// state and the store (servings that are not a whole number are refused, the
// dialog stays open); "Cancel" and Escape close without applying. A PC button
// stores the PC number at once.
class OptionsDialog final : public QDialog
{
    Q_OBJECT

public:
    OptionsDialog(core::Settings& settings, core::AppState& state, core::Prompter& prompter,
                  QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    // "&Apply": false when the values were refused.
    bool apply();

signals:
    // The program state has the new display settings.
    void applied();

private:
    QWidget* unitsPage();
    QWidget* servingsPage();
    QWidget* pdaPage();
    QWidget* generalPage();
    void fill(const OptionsValues& values);
    OptionsValues values() const;
    void moveTab(int step);

    core::Settings& m_settings;
    core::AppState& m_state;
    core::Prompter& m_prompter;
    OptionsValues m_shown;
    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_us = nullptr;
    QRadioButton* m_metric = nullptr;
    QCheckBox* m_asPerRecipe = nullptr;
    QLineEdit* m_servings = nullptr;
    QRadioButton* m_palm = nullptr;
    QRadioButton* m_pocket = nullptr;
    QRadioButton* m_standalone = nullptr;
    QCheckBox* m_trace = nullptr;
    QCheckBox* m_html = nullptr;
    QCheckBox* m_capitals = nullptr;
    QButtonGroup* m_pcButtons = nullptr;
};

} // namespace shell
