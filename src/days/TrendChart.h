#pragma once

#include "model/day/DiaryReport.h"

#include <QColor>
#include <QWidget>

// The daily carbohydrate and protein of a trend as lines of points, each in a
// panel of its own (carbohydrate above, protein below) with its own scale
// and its target as a dashed line that steps where the days' targets differ,
// as their amounts differ by far. A line
// breaks where days were not kept; a day far beyond the others is shown at
// the panel's edge with its figure rather than set the scale
// (model/TrendGeometry.h). What the chart shows is said in words by its
// accessible description (trendSummary), so Tab reaches it and a screen
// reader reads it.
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

    QSize sizeHint() const override { return {420, 280}; }
    QSize minimumSizeHint() const override { return {280, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Trend m_trend;
};
