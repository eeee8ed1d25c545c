#!/usr/bin/env bash
# Fails when code includes a header of a layer above its own. The model (objects/, richtext/)
# reaches the frame and the control only through the document's services (documents/document/IkoDoc.h);
# the platform layer depends on nothing of ours; nothing but the twin host and the tests
# includes the twin host. Run by the test suite (ctest) and so by CI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# folder: the folders its sources may not include from
rules=(
    "platform:control frame documents objects richtext protocol convert resources installer host"
    "objects:control frame protocol convert installer host"
    "richtext:control frame protocol convert installer host"
    "documents:host installer"
    "protocol:frame host installer"
    "control:host installer"
    "frame:host installer"
    "convert:host installer"
    "installer:control frame documents objects richtext protocol convert resources host"
)

status=0
for rule in "${rules[@]}"; do
    folder="${rule%%:*}"
    [ -d "$folder" ] || continue
    pattern="$(echo "${rule#*:}" | sed 's/ /\\|/g')"
    if hits="$(grep -rn --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"\\($pattern\\)/" "$folder")"; then
        echo "Upward includes in $folder/ (it may not include ${rule#*:}):"
        echo "$hits"
        status=1
    fi
done
if [ "$status" -eq 0 ]; then
    echo "Layers: no upward include"
fi
exit "$status"
