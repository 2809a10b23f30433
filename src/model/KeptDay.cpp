#include "model/KeptDay.h"
