#pragma once
// The play scene's network clock: once per creation it asks the time endpoints for their Date
// header and, when one answers with a well-formed date, publishes it through UtilityGame so that
// the daily reset does not depend on the device clock. Nothing it waits for can hold the game:
// the request has the platform's time-out, and it dies with this component or at quit.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/DateTime.h"
#include "frame/SingletonMono.h"
#include "platform/core/Routine.h"
#include "platform/http/Http.h"

class TimeManager : public SingletonMono<TimeManager> {
public:
    /// True once a network time has been obtained.
    bool check = false;
    /// The network time obtained (UTC); meaningful only while `check` is true.
    DateTime currentTime;

    /// Starts GetTime; on success logs "Current time " and the time.
    void UpdateTime();
    /// Asks the first endpoint, and the second only when the first answered with an HTTP error;
    /// reads the answering one's Date header after 0.1 s of real time. `callBack(check)` runs once
    /// when the fetch ends, also when it ends without a time; not at all when this component goes first.
    vel::Routine GetTime(std::function<void(bool)> callBack);

    /// An HTTP date exactly as "Sun, 06 Nov 1994 08:49:37 GMT" (English names, a weekday that matches
    /// the date, every field in range), as UTC; nothing for any other text.
    static std::optional<DateTime> ParseHttpDate(std::string_view text);

    void OnDestroy() override;
    void OnApplicationQuit() override;

protected:
    void OnAwake() override;

private:
    /// One GET of `url`; the answer lands in `out` on the main thread.
    vel::Routine Fetch(std::string url, std::shared_ptr<std::optional<vel::HttpResponse>> out);
    void Publish(const DateTime& utc);

    vel::HttpRequest request_;
};
