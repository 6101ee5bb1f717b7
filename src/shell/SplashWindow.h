#pragma once

#include "core/HandheldKind.h"

#include <QWidget>

namespace shell {

// The splash window `frmSplash` shown while the program starts.
class SplashWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(core::HandheldKind kind, QWidget* parent = nullptr);
};

} // namespace shell
