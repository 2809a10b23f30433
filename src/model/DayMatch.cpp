#include "model/DayMatch.h"
