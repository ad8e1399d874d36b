#include "ads/ADManagerWrapper.h"

void ADManagerWrapper::ShowBanner(bool) {}
