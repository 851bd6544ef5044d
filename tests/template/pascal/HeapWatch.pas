{ Counts the heap blocks of one size that are allocated and not yet released, by wrapping the
  memory manager. Tests set WatchSize to the size of their heap-copied item type. }
Unit HeapWatch;
{ The memory manager's entries are assigned by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}
Interface

Var
  WatchSize: PtrUInt = 0;

Function LiveBlocks: Integer;

Implementation

Var
  Previous: TMemoryManager;
  Live: Array[ 0..1023 ] Of Pointer;
  LiveCount: Integer = 0;

Procedure Remember( p: Pointer; Size: PtrUInt );
  Begin
    If ( WatchSize <> 0 ) And ( Size = WatchSize ) And Assigned( p ) And ( LiveCount <= High( Live ) ) Then Begin
      Live[ LiveCount ] := p;
      Inc( LiveCount );
    End;
  End;

Procedure Forget( p: Pointer );
  Var
    i: Integer;
  Begin
    For i := 0 To LiveCount - 1 Do
      If Live[ i ] = p Then Begin
        Live[ i ] := Live[ LiveCount - 1 ];
        Dec( LiveCount );
        Exit;
      End;
  End;

Function WatchGetMem( Size: PtrUInt ): Pointer;
  Begin
    Result := Previous.GetMem( Size );
    Remember( Result, Size );
  End;

Function WatchAllocMem( Size: PtrUInt ): Pointer;
  Begin
    Result := Previous.AllocMem( Size );
    Remember( Result, Size );
  End;

Function WatchFreeMem( p: Pointer ): PtrUInt;
  Begin
    Forget( p );
    Result := Previous.FreeMem( p );
  End;

Function WatchFreeMemSize( p: Pointer; Size: PtrUInt ): PtrUInt;
  Begin
    Forget( p );
    Result := Previous.FreeMemSize( p, Size );
  End;

Function WatchReAllocMem( Var p: Pointer; Size: PtrUInt ): Pointer;
  Begin
    Forget( p );
    Result := Previous.ReAllocMem( p, Size );
    Remember( Result, Size );
  End;

Function LiveBlocks: Integer;
  Begin
    Result := LiveCount;
  End;

Var
  Watching: TMemoryManager;

Initialization
  Previous := Default( TMemoryManager );
  GetMemoryManager( Previous );
  Watching := Previous;
  Watching.GetMem := WatchGetMem;
  Watching.AllocMem := WatchAllocMem;
  Watching.FreeMem := WatchFreeMem;
  Watching.FreeMemSize := WatchFreeMemSize;
  Watching.ReAllocMem := WatchReAllocMem;
  SetMemoryManager( Watching );
Finalization
  SetMemoryManager( Previous );
End.
