#include "days/frmDays.h"
