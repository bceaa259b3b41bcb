/*
 * Steps a clock countdown; 0:00:00 becomes -1:59:59, which isFinishCount reads as finished.
 */
#include "util/TimeCoolDown.h"

void TimeCoolDown::CoolDownSec() {
    --second;
    if (second < 0) {
        second = 59;
        --minute;
        if (minute < 0) {
            minute = 59;
            --hours;
        }
    }
}
