# What each fuzz entry point in fuzz/ links: the network fuzzers the network
# library, the game's file fuzzers the game, the rest the engine alone.
function(poprush_link_fuzzer target fuzzer)
  if(fuzzer MATCHES "^fuzz_net")
    target_link_libraries(${target} PRIVATE net)
  elseif(fuzzer MATCHES "^fuzz_(records|settings)$")
    target_link_libraries(${target} PRIVATE game)
  else()
    target_link_libraries(${target} PRIVATE engine)
  endif()
endfunction()
