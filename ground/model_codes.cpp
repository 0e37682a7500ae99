#include "ground/model_codes.h"

const int All_Models[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1006};
