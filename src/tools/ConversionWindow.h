#pragma once

#include <QDialog>
#include <QString>

class QStandardItemModel;
class QTableView;

namespace tools {

// The conversion tables window `frmConversion`: a button for each of the five
// reference tables of Conversion.mdb and a read-only grid that shows the
// chosen table whole. A missing file or table leaves the grid empty.
class ConversionWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit ConversionWindow(QString databasePath, QWidget* parent = nullptr);

    // Shows the table of that button (0 to 4, in button order).
    void showTable(int index);
    QTableView* grid() const { return m_grid; }

private:
    QString m_databasePath;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace tools
