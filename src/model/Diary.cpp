#include "model/Diary.h"
