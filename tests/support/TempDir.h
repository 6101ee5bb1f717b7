#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary folder for one test, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dir() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};
