# The plug-in as an entry of the side-by-side benchmark of LV2 equalisers:
#   PEERS_EXTRA=bench/peer_bench_entry.sh peer_bench.sh
# It is sourced by the benchmark script and adds two ids, the plug-in with
# high quality off and on, with the script's two settings in our ports:
# peak4 = bells (bands 2..5) at 100 Hz +6 dB, 500 Hz -4 dB, 2 kHz +3 dB and
# 8 kHz -5 dB, one octave wide; full8 adds the high-pass at 30 Hz and the
# low-pass at 18 kHz (12 dB/oct) and the 12 kHz high shelf at -3 dB (band 6).
# Seven bands hold seven of full8's eight filters: the 80 Hz low shelf is
# left out. The bundle is looked for in build/lv2 unless KV_LV2_PATH names
# the folder that holds karvelo-eq.lv2.
kv_lv2_path=${KV_LV2_PATH:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/lv2/lib/lv2}
export LV2_PATH="$kv_lv2_path:${LV2_PATH:-$HOME/.lv2:/usr/local/lib/lv2:/usr/lib/lv2}"

kv_peak4="enabled 1 dither 0 trim 0 b2Mode 1 b2Type 1 b2Freq 100 b2Gain 6 b2Width 1.0 b3Mode 1 b3Type 1 b3Freq 500 b3Gain -4 b3Width 1.0 b4Mode 1 b4Freq 2000 b4Gain 3 b4Width 1.0 b5Mode 1 b5Type 1 b5Freq 8000 b5Gain -5 b5Width 1.0"
kv_full8="$kv_peak4 b1Mode 1 b1Freq 30 b1Slope 12 b6Mode 1 b6Type 0 b6Freq 12000 b6Gain -3 b6Width 1.0 b7Mode 1 b7Freq 18000 b7Slope 12"

URI[karvelo]='urn:karvelo:eq'
ARGS[karvelo:peak4]="$kv_peak4 hq 0"
ARGS[karvelo:full8]="$kv_full8 hq 0"
NOTE[karvelo]="double precision, SSE2 across L/R; full8 without the 80 Hz low shelf (7 bands)"

URI[karvelo_hq]='urn:karvelo:eq'
ARGS[karvelo_hq:peak4]="$kv_peak4 hq 1"
ARGS[karvelo_hq:full8]="$kv_full8 hq 1"
NOTE[karvelo_hq]="high quality: bands at twice the rate, 267-tap half-band decimator, 67 frames latency"

PEERS="$PEERS karvelo karvelo_hq"
