#pragma once

#include "model/ranking/PlanRanking.h"

// The ranking by trying every combination of the open meals' dishes, in plan
// order, keeping the best `count`: what rankPlans must reproduce exactly.
QList<RankedPlan> rankPlansByTrial(const PlanQuery &query);
