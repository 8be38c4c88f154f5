#!/usr/bin/env bash
# Fails when a library of rules, data access or flows runs the program's event loop itself:
# its loops may hold a transaction open, so only the windows' side (the progress window) lets
# pending window messages run. Looks at the symbols each library uses, so a call is found
# however it is spelled.
#   scripts/check-event-loop-free.sh LIBRARY...
set -euo pipefail
status=0
pattern='Q(Core|Gui|)Application::processEvents|QEventLoop::(processEvents|exec)|QThread::exec'
for library in "$@"; do
    if nm -C --undefined-only "$library" | grep -E "$pattern" | sort -u | head -5 | grep .; then
        echo "event-loop-free: $library menjalankan gelung mesej sendiri." >&2
        status=1
    fi
done
((status == 0)) && echo "event-loop-free: $# pustaka tanpa gelung mesej."
exit "$status"
