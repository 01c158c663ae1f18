#pragma once

#include <QTableView>

class TDataSource;
class TDBGridIndicator;
class TDBGridModel;
class TDBGridTitles;
class TFDQuery;

// A read-only data grid over a data source: the titles "Cím" (CIM) and
// "Készült" (DATUM), an indicator column that marks the current row, and
// cells that show the rows as the query fetches them.
//
// The grid follows the query's current row; keys, the wheel and clicks move
// the current row through the query's own moves, and the grid then follows
// that move. Column widths and order set by the user survive reopening.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int CimWidth = 410;
    static constexpr int DatumWidth = 220;

    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    void setDataSource(TDataSource *source);

    TDBGridModel *gridModel() const { return m_model; }
    TDBGridTitles *titles() const { return m_titles; }
    TDBGridIndicator *indicator() const { return m_indicator; }

    // Rows wholly visible in the viewport.
    int visibleRowCount() const;

signals:
    // A double click of the left button anywhere in the grid but its
    // scroll bars, or Enter (either key) while the grid has the focus.
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    TFDQuery *query() const;
    void followQuery();
    void moveBy(int rows);
    void moveColumn(int visualStep);
    void moveToColumn(int visualColumn);
    void stepCell(bool forward);
    void tellCurrentCell();
    bool isDoubleClick(const QEvent *event) const;

    TDBGridModel *m_model = nullptr;
    TDBGridTitles *m_titles = nullptr;
    TDBGridIndicator *m_indicator = nullptr;
    QWidget *m_corner = nullptr; // the button where titles and indicators meet
    bool m_following = false;    // the view is being set from the query
    int m_wheelAngle = 0;        // wheel rotation not yet turned into moves
};
