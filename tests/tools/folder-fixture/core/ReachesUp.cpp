// A core file that reaches a page: the folder rule must refuse it.
#include "core/Modules.h"
#include "pages/PageMainGame.h"
