#include "marks/widgets/TfrmEditMarkahByStudent.h"
