#include "ContainerView.h"
