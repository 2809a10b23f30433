#include "model/DiaryReport.h"
