#pragma once

#include "model/DiaryReport.h"

#include <QColor>
#include <QWidget>

// The daily carbohydrate and protein of a trend as two lines of points, each
// with its target as a dashed line: carbohydrate on the left scale, protein
// on the right, as their amounts differ by far. What the chart shows is said
// in words by its accessible description (trendSummary), so Tab reaches it
// and a screen reader reads it.
class TrendChart : public QWidget
{
    Q_OBJECT
public:
    explicit TrendChart(QWidget *parent = nullptr);

    void setTrend(const Trend &trend);
    const Trend &trend() const { return m_trend; }

    // The colours of the two nutrients, shared with what shows them in words.
    static const QColor CarbColour;
    static const QColor ProtColour;

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {280, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Trend m_trend;
};
