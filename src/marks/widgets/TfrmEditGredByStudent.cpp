#include "marks/widgets/TfrmEditGredByStudent.h"
